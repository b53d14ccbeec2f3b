/*
 * Sets up a small, fully known world of sounds for the audio tests. SetUp writes the parameter
 * files and a bank of nine sounds, then puts an audio manager in the scene, but runs no frame: the
 * manager starts with a test's first Step, so progress set before that is what it reads. Tests
 * play sounds by number through Id, look at the result through SourceOf and count what is alive
 * through LiveSoundObjects.
 */
#pragma once
// Audio tests with a private sound bank over the shipped clips, a headless (silent) device, and the
// audio manager in the scene. Clips are short shipped sounds, so no test waits for a music render.
#include "support/GameTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSource.h"

#include <string>

class AudioTest : public Testing::GameTest {
protected:
    // The values must match the ids in the bank written by SetUp. A plain enum converts to int, so
    // they can be passed to Id and GetItem directly.
    enum Sounds {
        Menu = 1,
        Gameplay = 2,
        Hit = 3,
        Sequence = 4,
        Buzz = 5,
        Slow = 6,
        Click = 7,
        Rapid = 8,
        Loop = 9,
    };

    void SetUp() override {
        GameTest::SetUp();
        WriteAsset("Parameters/BallsParameters.json",
                   R"({"inventorySizes": [[3, 2]], "initialPrice": 10, "priceStep": 5, "speed": 20})");
        WriteAsset("Parameters/GeneralParameters.json", R"({"menuMusic": 1, "gameplayMusic": 2})");
        WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": false})");
        WriteAsset("DataBanks/SoundBank.json", R"({"items": [
            {"id": 1, "name": "Menu", "soundList": ["Sounds/Coins"], "volume": 0.5, "isLooped": true},
            {"id": 2, "name": "Gameplay", "soundList": ["Sounds/Like"], "volume": 0.5, "isLooped": true},
            {"id": 3, "name": "Hit", "soundList": ["Sounds/BallHit", "Sounds/BallHit2", "Sounds/BallHit3"],
             "volume": 0.6, "randomPitch": 0.1, "maxInstances": 2},
            {"id": 4, "name": "Sequence", "soundList": ["Sounds/BallHit", "Sounds/BallHit2", "Sounds/BallHit3"],
             "sequential": true},
            {"id": 5, "name": "Buzz", "soundList": [], "useHaptic": true, "hapticPreset": "success"},
            {"id": 6, "name": "Slow", "soundList": ["Sounds/CoinCollect"], "randomPitch": 0.5},
            {"id": 7, "name": "Click", "soundList": ["Sounds/ButtonClick"], "useHaptic": true,
             "hapticPreset": "light"},
            {"id": 8, "name": "Rapid", "soundList": ["Sounds/ButtonClick"], "minInterval": 0.1},
            {"id": 9, "name": "Loop", "soundList": ["Sounds/BallHit"], "isLooped": true}
        ]})");
        manager = Engine::GameObject::Create("AudioManager")->AddComponent<Orvane::Audio::AudioManager>();
    }

    static Orvane::Audio::SoundID Id(int id) { return Orvane::Audio::SoundID(id); }
    // Null in gives null out, so the result of a refused Play can be passed straight in.
    static Orvane::Audio::AudioSource* SourceOf(Engine::GameObject* object) {
        return object ? object->GetComponent<Orvane::Audio::AudioSource>() : nullptr;
    }
    /// Sound objects currently under the manager (not yet being destroyed).
    int LiveSoundObjects() const {
        // A destroyed object stays a child until the frame ends, so the ones on their way out are
        // skipped.
        int n = 0;
        for (int i = 0; i < manager->GetTransform().ChildCount(); ++i)
            if (!manager->GetTransform().GetChild(i)->GetGameObject().IsDestroying()) ++n;
        return n;
    }

    // Not owned: the scene object holds the manager, and the pointer is stale once that object is
    // destroyed.
    Orvane::Audio::AudioManager* manager = nullptr;
};
