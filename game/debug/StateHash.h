#pragma once
// A fingerprint of where a run ended, for checking that the game is deterministic: two headless runs
// with the same seed and the same number of frames must end in the same state.
//
// The state is two parts, as text: the saved progress document with every value read from the device
// clock blanked (registration time, last dates in game, free-currency receipts, season start: they
// differ from run to run by design), and the field: every cube (name, world position, hit points, perk,
// death), ball (name, world position, level) and the cannon (yaw, health) in the loaded scenes, walked in
// scene and hierarchy order. Floats are written with the shortest text that reads back exactly, so two
// states match only when every bit does. The hash is 64-bit FNV-1a of that text.
// Main thread only; reads the live objects, so call it while the scene still stands.
#include <cstdint>
#include <string>

namespace Orvane::Debug {

/// The state text described above ("" parts when no progress or no scene exists).
std::string StateText();
/// 64-bit FNV-1a of a text.
uint64_t HashText(const std::string& text);
/// The hash of StateText as 16 lower-case hex digits.
std::string StateHash();

} // namespace Orvane::Debug
