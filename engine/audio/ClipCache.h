#pragma once
// Synthesised clips kept on disk, so a sound rendered once is read back instead of rendered again.
//
// An entry is found by a key made from the recipe's text and the synthesiser's version
// (Synth::Version): an edit of the recipe, or a change of the renderer, gives another key, and the old
// entry is simply never asked for again. The file (<folder>/<key>.clip) repeats the whole key in its
// header and carries a checksum of its samples; a file whose header, size or checksum does not match
// is ignored with a log line, and the caller renders the clip again and writes it over. Entries are
// written to a temporary file and renamed into place, so a reader (another copy of the game included)
// never sees half of one. The cache is only a shortcut: every failure here means "render it".
// Stateless apart from the folder: safe to use from several threads at once.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

/// What a cache entry is found by: two independent hashes of the recipe text and the synthesiser's
/// version, and the text's length.
struct ClipKey {
    std::uint64_t Primary = 0;
    std::uint64_t Secondary = 0;
    std::uint64_t TextBytes = 0;
    std::uint32_t Version = 0;
    bool operator==(const ClipKey&) const = default;
};

class ClipCache {
public:
    /// A cache in `folder` (created at the first write).
    explicit ClipCache(std::filesystem::path folder);

    /// The key of `recipeText` rendered by synthesiser version `version`.
    static ClipKey KeyOf(std::string_view recipeText, std::uint32_t version);
    /// The file an entry lives in.
    std::filesystem::path FileOf(const ClipKey& key) const;

    /// The clip stored under `key`, named `name`; nullptr when there is none (silently) or when the file
    /// does not match its key or its content (with a log line).
    ClipPtr Read(const ClipKey& key, std::string name) const;
    /// Stores `clip` under `key`; false (and a log line) when the folder cannot be written.
    bool Write(const ClipKey& key, const AudioClip& clip) const;

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
};

} // namespace Engine::Audio
