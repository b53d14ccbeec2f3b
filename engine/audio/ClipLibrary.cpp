/*
 * Resolves resource paths to WAV or recipe files and keeps one entry per path, whether or not the
 * lookup worked. A WAV is loaded when its entry is made; a recipe is read as text then, and its
 * clip comes later from Produce, either on the single worker thread after Request or inline from
 * Load and ReloadChanged. The worker is handed Job objects with copies of what rendering needs,
 * and the calling thread picks finished results up through Collect. queueMutex guards the queue
 * and the stopping flag, each Job's mutex its result, and countMutex the render count.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <fstream>

#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace Engine::Audio {
namespace {

// Works on the text alone and does not touch the disk. Backslashes are refused on every platform
// because Windows would read them as separators, and a root name catches forms such as "C:x" that
// are not absolute. "Sounds/Shot" passes, "Sounds/../Shot" does not.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

// A recipe of exactly 4 MiB is still read; ReadEntry checks the size before it pulls the text into
// memory.
constexpr std::uintmax_t MaxRecipeBytes = 4 * 1024 * 1024;

} // namespace

ClipLibrary::ClipLibrary(std::filesystem::path assetsRoot, std::filesystem::path cacheFolder)
    : root(std::move(assetsRoot)) {
    // With an empty folder the cache stays unset, and Produce then skips both the lookup and the
    // store.
    if (!cacheFolder.empty()) cache.emplace(std::move(cacheFolder));
}

ClipLibrary::~ClipLibrary() {
    {
        std::lock_guard lock(queueMutex);
        // Set under the queue's lock, so the worker cannot test the flag, find it false and then
        // go to sleep after the wake below has already been sent.
        stopping = true;
        queue.clear();
    }
    queueWake.notify_all();
    if (worker.joinable()) worker.join();
}

ClipLibrary::Entry ClipLibrary::ReadEntry(const std::string& resourcePath) const {
    Entry e;
    if (!SafeRelative(resourcePath)) {
        Log::Warn("sound \"{}\": not a resource path (relative, no \"..\")", resourcePath);
        return e;
    }
    const std::filesystem::path wav = root / (resourcePath + ".wav");
    const std::filesystem::path json = root / (resourcePath + ".json");
    std::error_code ec;
    const bool haveWav = std::filesystem::is_regular_file(wav, ec);
    const bool haveJson = std::filesystem::is_regular_file(json, ec);
    if (!haveWav && !haveJson) {
        Log::Warn("sound \"{}\" not found ({} or .json)", resourcePath, wav.string());
        return e;
    }
    if (haveWav && haveJson)
        Log::Debug("sound \"{}\": both .wav and .json exist, playing the .wav", resourcePath);
    // The file is recorded before its content is judged, so ReloadChanged can notice when a broken
    // sound is repaired. A path with no file keeps this empty and is passed over there until Clear
    // forgets it.
    e.file = haveWav ? wav : json;
    // Taken before the content is read: if the file is written in between, the stored stamp is the
    // older one and the next ReloadChanged reads it again.
    e.stamp = std::filesystem::last_write_time(e.file, ec);
    e.isRecipe = !haveWav;
    if (haveWav) {
        e.clip = LoadWav(wav);
        e.found = e.clip != nullptr;
        e.broken = !e.found;
        return e;
    }
    const std::string source = json.string();
    const auto size = std::filesystem::file_size(json, ec);
    if (ec) {
        Log::Error("sound recipe {}: cannot read: {}", source, ec.message());
        e.broken = true;
        return e;
    }
    if (size > MaxRecipeBytes) {
        Log::Error("sound recipe {}: {} bytes is too large for a recipe", source, size);
        e.broken = true;
        return e;
    }
    std::ifstream in(json, std::ios::binary);
    e.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log::Error("sound recipe {}: read failed", source);
        e.broken = true;
        return e;
    }
    e.found = true;
    return e;
}

ClipLibrary::Entry& ClipLibrary::EntryOf(std::string_view resourcePath) {
    const std::string key(resourcePath);
    auto it = entries.find(key);
    // The references handed out stay valid while other paths are added, since an unordered_map
    // does not move its elements when it grows; Clear ends them.
    if (it == entries.end()) it = entries.emplace(key, ReadEntry(key)).first; // failures are kept too
    return it->second;
}

// Returns true at once for a WAV or a recipe parsed earlier. A failed parse sets broken, so the
// text is not parsed, nor its faults logged, again on later calls.
bool ClipLibrary::Parse(Entry& e) {
    if (!e.found || e.broken) return false;
    if (!e.isRecipe || e.recipe) return true;
    auto recipe = Synth::ParseRecipeText(e.text, e.file.string()); // a fault is logged here, once
    if (!recipe) {
        e.broken = true;
        return false;
    }
    e.recipe = std::make_shared<const Synth::Recipe>(std::move(*recipe));
    return true;
}

void ClipLibrary::Collect(Entry& e) {
    if (!e.job) return;
    std::lock_guard lock(e.job->mutex);
    if (!e.job->finished) return;
    e.clip = e.job->clip;
    // A job that finished without a clip marks the entry broken; otherwise Request would queue the
    // same failing recipe again on each call.
    if (!e.clip) e.broken = true;
    e.job.reset();
}

// Looks in the disk cache before parsing, so a hit costs no parse. Otherwise it uses the job's
// parsed recipe or parses the text itself, renders, and stores the result; a failed store is
// ignored, as it only means another render in a later run.
ClipPtr ClipLibrary::Produce(Job& job) {
    std::optional<ClipKey> key;
    if (cache) {
        key = ClipCache::KeyOf(job.text, Synth::Version);
        if (ClipPtr clip = cache->Read(*key, job.name)) return clip;
    }
    std::shared_ptr<const Synth::Recipe> recipe = job.recipe;
    if (!recipe) {
        auto parsed = Synth::ParseRecipeText(job.text, job.source);
        if (!parsed) return nullptr;
        recipe = std::make_shared<const Synth::Recipe>(std::move(*parsed));
    }
    ClipPtr clip = Synth::Render(*recipe, job.name);
    {
        // The worker and an inline Load can both get here at the same time, hence a lock for the
        // counter.
        std::lock_guard lock(countMutex);
        ++rendered;
    }
    if (clip && cache) cache->Write(*key, *clip);
    return clip;
}

void ClipLibrary::Enqueue(std::shared_ptr<Job> job) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(job));
        // The thread starts with the first job, so a library that plays only WAVs or inline
        // renders never has one.
        if (!worker.joinable()) worker = std::thread([this] { WorkerLoop(); });
    }
    queueWake.notify_one();
}

void ClipLibrary::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(queueMutex);
            queueWake.wait(lock, [&] { return stopping || !queue.empty(); });
            // Checked before the queue, so a stop wins over waiting jobs.
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // Rendered with no lock held, so Enqueue is not held up for the length of a render.
        ClipPtr clip = Produce(*job);
        {
            std::lock_guard lock(job->mutex);
            job->clip = std::move(clip);
            job->finished = true;
        }
        job->done.notify_all();
    }
}

ClipRequest ClipLibrary::Request(std::string_view resourcePath) {
    Entry& e = EntryOf(resourcePath);
    Collect(e);
    if (e.clip) return {e.clip, false};
    if (!e.found || e.broken) return {};
    if (!e.job) {
        e.job = std::make_shared<Job>();
        e.job->name = std::string(resourcePath);
        e.job->source = e.file.string();
        // Text and recipe are handed over by value or shared pointer, so the worker does not
        // depend on the entry, which a reload or Clear may replace meanwhile.
        e.job->text = e.text;
        e.job->recipe = e.recipe;
        Enqueue(e.job);
    }
    return {nullptr, true};
}

ClipPtr ClipLibrary::Load(std::string_view resourcePath) {
    Entry& e = EntryOf(resourcePath);
    Collect(e);
    if (e.clip || !e.found || e.broken) return e.clip;
    if (std::shared_ptr<Job> job = e.job) {
        // Already on the worker: wait for it rather than render it twice.
        std::unique_lock lock(job->mutex);
        job->done.wait(lock, [&] { return job->finished; });
        lock.unlock();
        Collect(e);
        return e.clip;
    }
    if (!Parse(e)) return nullptr;
    Job job;
    job.name = std::string(resourcePath);
    job.source = e.file.string();
    job.text = e.text;
    job.recipe = e.recipe;
    e.clip = Produce(job);
    if (!e.clip) e.broken = true;
    return e.clip;
}

std::optional<float> ClipLibrary::Length(std::string_view resourcePath) {
    Entry& e = EntryOf(resourcePath);
    Collect(e);
    if (e.clip) return e.clip->LengthSeconds();
    // A WAV that was found already has its clip and returned above, so a successful Parse here
    // means e.recipe is set.
    if (!Parse(e)) return std::nullopt;
    return static_cast<float>(e.recipe->Length);
}

int ClipLibrary::ReloadChanged() {
    int reloaded = 0;
    for (auto& [path, entry] : entries) {
        std::error_code ec;
        if (entry.file.empty()) continue;
        const auto stamp = std::filesystem::last_write_time(entry.file, ec);
        // A file that has been deleted or cannot be checked leaves the entry as it is.
        if (ec || stamp == entry.stamp) continue;
        Collect(entry);
        const bool wasHeard = entry.clip != nullptr;
        Entry fresh = ReadEntry(path);
        // A sound that had a clip is rendered again right here, so its replacement is ready at
        // once; one that had none only has its recipe parsed and waits for its first use.
        if (wasHeard && fresh.found && !fresh.clip && Parse(fresh)) {
            Job job;
            job.name = path;
            job.source = fresh.file.string();
            job.text = fresh.text;
            job.recipe = fresh.recipe;
            fresh.clip = Produce(job);
        }
        if (wasHeard ? !fresh.clip : (!fresh.found || !Parse(fresh))) {
            // Keep the last good sound playing rather than falling silent over a typo.
            Log::Warn("sound \"{}\": reload failed, keeping the previous version", path);
            // Takes over the bad file's stamp, so the failure is not repeated on each call but
            // only after the next edit.
            entry.stamp = stamp;
            continue;
        }
        entry = std::move(fresh);
        ++reloaded;
    }
    return reloaded;
}

void ClipLibrary::Clear() {
    // Jobs still queued or rendering are kept alive by the worker's own pointers; their clips are
    // dropped when done.
    entries.clear();
}

int ClipLibrary::RenderedCount() const {
    std::lock_guard lock(countMutex);
    return rendered;
}

std::vector<std::string> ClipLibrary::List(std::string_view folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path dir = root / std::string(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const auto ext = it->path().extension();
        if (ext != ".wav" && ext != ".json") continue;
        std::string rel =
            std::filesystem::relative(it->path(), root, ec).replace_extension().generic_string();
        // Shot.wav and Shot.json side by side both give "Sounds/Shot", which is listed once.
        if (std::find(out.begin(), out.end(), rel) == out.end()) out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Engine::Audio
