// The key-value store opening a damaged file: any bytes as the database file.
#include "FuzzSupport.h"

#include "engine/storage/KeyValueStore.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    namespace fs = std::filesystem;
    // In memory when the system offers it: every open and save syncs the file.
    static const fs::path dir =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("orvane-fuzz-store-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec); // the store moves a damaged file aside: start clean every run
    fs::create_directories(dir);
    {
        std::ofstream out(dir / Engine::KeyValueStore::FileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::KeyValueStore store;
    store.Open(dir);
    (void)store.GetString("Progress");
    (void)store.GetInt("Progress");
    store.SetString("Progress", "{}");
    store.SetInt("count", 3);
    if (store.IsOpen() && !store.Save()) {
        // A store that opened must be able to commit what it holds.
        __builtin_trap();
    }
    store.Close();
    return 0;
}
