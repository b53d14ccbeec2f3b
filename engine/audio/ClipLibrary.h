#pragma once
// Loads clips by resource path ("Sounds/Shot") from an assets folder and keeps them. A path resolves to
// <assets>/<path>.wav, else <assets>/<path>.json (a synthesis recipe); if both exist the recorded WAV
// wins. A missing or broken sound gives nullptr and one log line per path, however often it is asked
// for. Paths are relative, without extension, and may not climb out of the assets folder.
//
// Nothing is synthesised that will not be heard, and nothing synthesised blocks a frame:
//   - Length(path) tells how long a sound lasts without rendering it (a recipe's length comes from the
//     recipe; for a one-shot whose end the renderer trims it is the untrimmed length until the clip
//     has been rendered once);
//   - Request(path) never blocks: it hands a recipe to the library's worker thread at its first need
//     and says the clip is pending until the worker is done;
//   - Load(path) blocks until the clip is there (tools, tests, and callers that must have it now).
// Rendered clips are kept on disk in an optional ClipCache (keyed by the recipe's text and the
// synthesiser's version), read back by the worker instead of rendered again.
// ReloadChanged re-reads files whose modification time moved (debug builds call it). Main thread only
// (the worker shares nothing but its jobs).
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCache.h"

namespace Engine::Audio {

namespace Synth {
struct Recipe;
}

/// What Request found: the clip, or that it is still on its way (neither: the sound cannot be had).
struct ClipRequest {
    ClipPtr Clip;
    bool Pending = false;
};

class ClipLibrary {
public:
    /// Library over `assetsRoot` (the folder that holds Sounds/), keeping rendered clips in
    /// `cacheFolder` (none when empty).
    explicit ClipLibrary(std::filesystem::path assetsRoot, std::filesystem::path cacheFolder = {});
    /// Waits for the clip being rendered, if any; clips still queued are dropped.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The clip at `resourcePath`, loaded or rendered now if need be; nullptr plus one log line if it
    /// cannot be had.
    ClipPtr Load(std::string_view resourcePath);
    /// The clip if it is ready; otherwise starts it on the worker (once) and reports it pending.
    ClipRequest Request(std::string_view resourcePath);
    /// How long the sound lasts at pitch 1, in seconds, without rendering it; nullopt plus one log line
    /// if it cannot be had.
    std::optional<float> Length(std::string_view resourcePath);
    /// Re-reads every cached path whose file changed on disk; returns how many were reloaded.
    int ReloadChanged();
    /// Forgets every clip (voices playing them keep their data).
    void Clear();
    /// Resource paths of every sound file under <assets>/<folder>, sorted ("Sounds/Shot", ...).
    std::vector<std::string> List(std::string_view folder = "Sounds") const;

    /// The assets folder this library reads.
    const std::filesystem::path& AssetsRoot() const { return root; }
    /// Clips rendered from recipes so far (the disk cache's hits excluded).
    int RenderedCount() const;

private:
    /// One clip on its way through the worker.
    struct Job {
        std::string name;
        std::string source;                          ///< the recipe's file, for log lines
        std::string text;                            ///< the recipe's text
        std::shared_ptr<const Synth::Recipe> recipe; ///< parsed already, or null
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        ClipPtr clip;
    };
    struct Entry {
        bool found = false;  ///< the file exists and could be read
        bool broken = false; ///< the recipe or the file is bad (said once)
        bool isRecipe = false;
        std::filesystem::path file;
        std::filesystem::file_time_type stamp{};
        std::string text;                            ///< a recipe's text
        std::shared_ptr<const Synth::Recipe> recipe; ///< parsed on first need
        ClipPtr clip;
        std::shared_ptr<Job> job;
    };
    /// Finds, stats and reads a path (a WAV is loaded: nothing is synthesised).
    Entry ReadEntry(const std::string& resourcePath) const;
    Entry& EntryOf(std::string_view resourcePath);
    /// Parses the entry's recipe if that was not done; false when it is broken.
    bool Parse(Entry& e);
    /// Takes the worker's result if it is there.
    void Collect(Entry& e);
    /// Renders (or reads from the disk cache) one job's clip; runs on the worker or inline.
    ClipPtr Produce(Job& job);
    void Enqueue(std::shared_ptr<Job> job);
    void WorkerLoop();

    std::filesystem::path root;
    std::optional<ClipCache> cache;
    std::unordered_map<std::string, Entry> entries;

    std::mutex queueMutex;
    std::condition_variable queueWake;
    std::deque<std::shared_ptr<Job>> queue;
    bool stopping = false;
    std::thread worker;
    mutable std::mutex countMutex;
    int rendered = 0;
};

} // namespace Engine::Audio
