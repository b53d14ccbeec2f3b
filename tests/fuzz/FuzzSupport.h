#pragma once
// What every loader harness shares: a quiet log, the shipped assets as the resource root, and (for the
// harnesses that build objects) a headless engine made once per process.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Fuzz {

/// Silences the log (every bad input logs, and a fuzzer makes millions) and points the resources at
/// the shipped assets. Idempotent.
void Quiet();
/// A headless engine (no window, no sound, no store file) for harnesses that instantiate objects.
void StartEngine();
/// Runs one frame of that engine (deferred destroys happen there).
void Frame();
/// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace Fuzz
