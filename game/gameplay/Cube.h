#pragma once
// One destructible cube of a level.
//
// Its hit points start at the designed `health` (in creative mode times its factor, fractions kept and
// never below 1, so a small factor never makes a cube that starts dead or shows 0) and are scaled by the
// level's difficulty; the face shows them rounded up in the short number form, and the body's colour
// follows its strength within the level (the palette runs from the weakest to the strongest cube).
// Every live cube is in ObjectPool<Cube> from its creation to its destruction. On its first frame the
// cube registers with its level (Level::RegisterCube, which the level flow listens to) and hides its
// background tile.
//
// DealDamage removes hit points and raises CubeDamageReceived with the hit points actually removed (a
// hit larger than what is left counts only what was left); a dead cube ignores every further hit. A
// hit with a position plays the hit effect there, flashes the cube and pulses the camera's glow
// (light); splash damage comes without one. Die (once): the destroy burst (larger, with its own sound,
// for the level's last cube) and the heavy glow pulse, each as FeelParameters says, the background
// tile left in the cube's place (moved under the level
// so it outlives the cube, and registered for the end-of-level light-up), CubeDestroyed if asked, the
// level's bookkeeping, and the object is destroyed at the end of the frame. Within one killing hit the
// order is CubeDestroyed, unregistering (the level may complete there), CubeDamageReceived, label.
// A cube touching the danger zone hurts the live cannon by its hit points and dies without events.
// A cube destroyed with its parent's tree (not through Die or Destroy) still leaves the level's list
// of live cubes, unless the level itself is going away. Main thread only.
#include "engine/core/Color.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {
class FeelParameters;
}
namespace Orvane::Levels {
class Level;
}

namespace Orvane::Gameplay {

class Cube : public Engine::Component {
    ENGINE_COMPONENT(Cube)
public:
    /// The hit effect of an explosive hit is this much larger.
    static constexpr float ExplosionScale = 3.0f;

    /// Designed hit points.
    int32_t health = 5;
    /// The label that shows the hit points.
    Engine::Ref<Engine::TextLabel3D> healthText;
    /// The renderer that takes the strength colour and the hit flash.
    Engine::Ref<Engine::MeshRenderer> body;
    /// Tile at the cube's place, hidden while the cube lives.
    Engine::Ref<Engine::GameObject> background;
    /// Effects (resource paths) at a hit point and where the cube dies.
    std::string hitVFX = "VFX/Hit";
    std::string destroyVFX = "VFX/CubeDestroy";
    /// Marker shown on a perk cube.
    Engine::Ref<Engine::GameObject> perkObject;
    /// Set by the level designer: a perk cube on a first playing of the level.
    bool initialPerk = false;
    /// Body colours from the weakest cube of the level to the strongest.
    std::vector<Engine::Color> palette;

    static void Describe(Engine::Fields<Cube>& f) {
        f.Field("health", &Cube::health)
            .Field("healthText", &Cube::healthText)
            .Field("body", &Cube::body)
            .Field("background", &Cube::background)
            .Field("hitVFX", &Cube::hitVFX)
            .Field("destroyVFX", &Cube::destroyVFX)
            .Field("perkObject", &Cube::perkObject)
            .Field("initialPerk", &Cube::initialPerk)
            .Field("palette", &Cube::palette);
    }

    bool HasPerk() const { return hasPerk; }
    bool InitialPerk() const { return initialPerk; }
    bool IsDead() const { return isDead; }
    float CurrentHealth() const { return currentHealth; }
    /// The background tile's object (nullptr when the template has none).
    Engine::GameObject* Background() const { return background.Get(); }
    /// The text on the face: the hit points rounded up, short form.
    const std::string& HealthLabel() const { return healthLabel; }
    /// The level this cube belongs to (nullptr outside a level).
    Levels::Level* GetLevel() const;

    /// Label text = current hit points rounded up, short form; recolours the body.
    void UpdateHealth();
    /// Removes `value` hit points; see the header comment.
    void DealDamage(float value, std::optional<glm::vec3> hitPosition = std::nullopt,
                    bool isExplosive = false);
    /// Destroys the cube (once); `sendEvent` raises CubeDestroyed.
    void Die(bool sendEvent);
    /// Makes this a perk cube: shows the marker with a pop-in.
    virtual void SetPerk();
    /// Hides the background tile (first frame).
    virtual void InitBackground();
    /// Removes the cube without effect, background or event (picture levels' empty pixels).
    void Destroy();
    /// Sets the current hit points.
    void SetDifficulty(float value);
    /// Multiplies the current hit points.
    void IncreaseDifficulty(float multiplier);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    /// Colours the body by strength; picture cubes keep their own colour.
    virtual void RefreshColor();

private:
    void PlayEffect(const std::string& effect, const glm::vec3& position, float scale) const;
    void Flash(const FeelParameters& feel);
    /// No other cube of the level is alive.
    bool IsLastCube() const;
    void SetLabel(const std::string& text);
    /// Leaves the level's list of live cubes (once).
    void Unregister();

    bool hasPerk = false;
    bool registered = false;
    bool unregistered = false;
    float currentHealth = 0.0f;
    bool isDead = false;
    bool inPool = false;
    std::string healthLabel;
    Engine::Ref<Levels::Level> level;
    Engine::TweenHandle flashTween;
    Engine::TweenHandle punchTween;
    glm::vec3 bodyScale{1.0f};
};

} // namespace Orvane::Gameplay
