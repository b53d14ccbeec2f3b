/*
 * Aims by horizontal pointer drag, fires a queue of balls on release and keeps the cannon's
 * health. The launch event activates the object, fills the health and builds the queue from the
 * ball board; the start event then opens input. A press begins aiming, Update turns the cannon
 * while aiming lasts, and release sends the front ball off through Fire, after which its Returned
 * event puts it at the back of the queue. The phase is shared by input, firing and perks: Waiting
 * means nothing is left to fire, and Disabled refuses input once a level has been cleared. Tween
 * callbacks and ball events hold weak references, because the cannon, a ball or a bar may be gone
 * by the time they run.
 */
#include "game/gameplay/Cannon.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/balls/BallsManager.h"
#include "game/core/Constants.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/BattleSeams.h"
#include "game/gameplay/CannonInput.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/talents/TalentsManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::Gameplay::Cannon);

namespace Orvane::Gameplay {

using Balls::Ball;

namespace {
// Both aspects fall back to 1 when the screen constant is not positive, since the drag code
// divides by them.
float WidthAspect() {
    const float a = Constants::ScreenWidthAspect();
    return a > 0.0f ? a : 1.0f;
}
float HeightAspect() {
    const float a = Constants::ScreenHeightAspect();
    return a > 0.0f ? a : 1.0f;
}
} // namespace

void Cannon::Awake() {
    current = this;
    IPlayerShip::SetInstance(this);
    EventBus::LevelLaunched.Subscribe(this, &Cannon::OnLevelLaunched);
    EventBus::LevelStarted.Subscribe(this, &Cannon::OnLevelStarted);
    EventBus::LevelCompleted.Subscribe(this, &Cannon::OnLevelEnded);
    EventBus::LevelFailed.Subscribe(this, &Cannon::OnLevelFailed);
    ShowAimLine(false);
    currentPhase = Phase::Ready;
    // The queue must not turn with the cannon; it stays in the cannon's scene.
    if (Engine::Transform* pivot = ballsPivot.Get()) pivot->SetParent(GetTransform().Parent(), true);
    // The object sleeps until OnLevelLaunched wakes it; the event subscriptions above are what
    // still reach it while it is inactive.
    GetGameObject().SetActive(false);
}

void Cannon::OnDestroy() {
    // Cleared only if it still points here, so a newer cannon that has already registered itself
    // keeps its place.
    if (current == this) current = nullptr;
    IPlayerShip::ClearInstance(this);
    returnTween.Kill();
    EventBus::LevelLaunched.Unsubscribe(this, &Cannon::OnLevelLaunched);
    EventBus::LevelStarted.Unsubscribe(this, &Cannon::OnLevelStarted);
    EventBus::LevelCompleted.Unsubscribe(this, &Cannon::OnLevelEnded);
    EventBus::LevelFailed.Unsubscribe(this, &Cannon::OnLevelFailed);
    // The bar was created under the HUD container, not under the cannon, so it has to be destroyed
    // explicitly.
    if (Engine::Component* bar = healthBar.Get()) Engine::Destroy(&bar->GetGameObject());
}

// Gives 0 while no positive maximum has been set, which avoids dividing by zero.
float Cannon::NormalizedHealth() const {
    return maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
}

std::vector<Ball*> Cannon::Queue() const {
    std::vector<Ball*> queue;
    for (const auto& ref : balls)
        if (Ball* b = ref.Get()) queue.push_back(b);
    return queue;
}

// Maps the Euler angle to a signed one, for example 350 to -10. Turn needs this for its symmetric
// clamp, and ResetState for turning back 10 degrees instead of 350.
float Cannon::Yaw() const {
    float yaw = GetTransform().EulerAngles().y;
    if (yaw > 180.0f) yaw -= 360.0f;
    return yaw;
}

IHealthBar* Cannon::HealthBar() const {
    return dynamic_cast<IHealthBar*>(healthBar.Get());
}

bool Cannon::IsAimLineShown() const {
    const Engine::LineRenderer* line = aimLine.Get();
    return line && line->IsEnabled();
}

// Inverse of the drag formula in Turn, dead zone and angle limit aside. With a width aspect of 2
// and a sensitivity of 0.5, 10 degrees need 10 x 2 / 0.5 = 40 pixels, and Turn maps 40 pixels back
// to 40 x 0.5 / 2 = 10 degrees. Zero sensitivity gives 0.
float Cannon::DragPixelsForTurn(float degrees) const {
    return sensitivity != 0.0f ? degrees * WidthAspect() / sensitivity : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Level events

void Cannon::OnLevelLaunched() {
    // A repeated launch event is ignored; otherwise it would refill the health and add a second
    // set of balls.
    if (launched) return;
    launched = true;
    GetGameObject().SetActive(true);
    Engine::Ref<Cannon> self(this);
    // The health bar is left to the end of the appear animation, and CreateHealthBar checks again
    // then whether the cannon still needs one.
    Extensions::ScaleAppear(GetTransform(), AppearDuration, [self] {
        if (Cannon* cannon = self.Get()) cannon->CreateHealthBar();
    });
    maxHealth = Global::TalentsManager().GetTotalValueSum(Talents::ETalentType::Health) +
                Global::GeneralParameters().ShipInitialHealth();
    // Written as a negated comparison so that NaN is caught as well as zero and negative totals.
    if (!(maxHealth > 0.0f)) {
        Engine::Log::Error(
            "Parameters/GeneralParameters: shipInitialHealth gives the cannon {} health; using 1", maxHealth);
        maxHealth = 1.0f;
    }
    currentHealth = maxHealth;
    InitBalls();
}

void Cannon::OnLevelStarted() {
    isStarted = true;
}

void Cannon::OnLevelFailed(Levels::ELevelFailReason) {
    OnLevelEnded();
}

// Shrinks the bar and then deactivates it. The object itself stays alive until OnDestroy, so
// healthBar remains set.
void Cannon::OnLevelEnded() {
    Engine::Component* bar = healthBar.Get();
    if (!bar) return;
    Engine::Ref<Engine::GameObject> object(&bar->GetGameObject());
    Extensions::ScaleDisappear(bar->GetTransform(), AppearDuration, true, [object] {
        if (Engine::GameObject* o = object.Get()) o->SetActive(false);
    });
}

// Makes one ball per entry of the board, in board order, which is also the first firing order
// because Fire takes from the front. A level whose ball can't be created is skipped.
void Cannon::InitBalls() {
    const std::vector<int32_t> levels = Global::BallsManager().GetBallLevels();
    if (levels.empty()) Engine::Log::Warn("the ball board is empty: the cannon has nothing to fire");
    for (int32_t level : levels)
        if (Ball* ball = CreateBall(level)) {
            balls.emplace_back(ball);
            Extensions::ScaleAppear(ball->Visual(), AppearDuration);
        }
    UpdateQueue();
}

// Returns a ball with its level applied, or nullptr after logging. The ball is not queued here:
// the caller must add it to balls and call UpdateQueue.
Ball* Cannon::CreateBall(int32_t level) {
    const Engine::Asset<Engine::Template> prefab = Global::BallsManager().GetBallByLevel(level);
    if (!prefab) {
        Engine::Log::Error("Parameters/BallsParameters: no ball template for level {}", level);
        return nullptr;
    }
    // The container is the pivot or the cannon's parent, not the cannon itself, so waiting and
    // flying balls don't turn with the aim.
    Engine::Transform* container = ballsPivot.Get() ? ballsPivot.Get() : GetTransform().Parent();
    Engine::GameObject* object = Engine::Instantiate(prefab, container);
    Ball* ball = object ? object->GetComponent<Ball>() : nullptr;
    if (!ball) {
        Engine::Log::Error("{}: the ball template has no Ball component", prefab->File());
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    ball->SetLevel(level);
    return ball;
}

void Cannon::CreateHealthBar() {
    // This runs after the appear animation, so the cannon may have died or the level may have been
    // cleared in the meantime; an existing bar is kept.
    if (isDead || currentPhase == Phase::Disabled || healthBar) return;
    Flow::IBattleScreens* screens = Flow::IBattleScreens::Instance();
    Engine::Transform* container = screens ? screens->HudContainer() : nullptr;
    if (!container || !healthBarPrefab) return;
    Engine::GameObject* object = Engine::Instantiate(healthBarPrefab, container);
    if (!object) return;
    IHealthBar* bar = object->GetComponent<IHealthBar>();
    auto* component = dynamic_cast<Engine::Component*>(bar);
    if (!component) {
        Engine::Log::Error("{}: the health bar template has no health bar component",
                           healthBarPrefab->File());
        Engine::Destroy(object);
        return;
    }
    // Stored as a component so the reference can track the object's lifetime; HealthBar() casts it
    // back to the interface.
    healthBar = component;
    bar->SetValue(currentHealth, maxHealth, true);
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Transform* pivot = healthBarPivot.Get();
    if (camera && pivot) bar->PlaceAtScreenPoint(glm::vec2(camera->WorldToScreenPoint(pivot->Position())));
    Extensions::ScaleAppear(object->GetTransform(), AppearDuration);
}

// ---------------------------------------------------------------------------------------------
// Aiming and firing

void Cannon::OnInputPress() {
    // The touch area outlives the gameplay screen, so the end of the level must stop input here too.
    if (!isStarted || isDisabled || isAiming || isDead || currentPhase == Phase::Disabled) return;
    // A return turn still running would fight the player's drag over the rotation.
    returnTween.Kill();
    returnTween = {};
    isAiming = true;
    const glm::vec2 pointer = Engine::Input::PointerPosition();
    initialMousePosition = glm::vec3(pointer, 0.0f);
    lastMouseXPosition = pointer.x;
    // With an empty queue aiming still begins, but the line stays hidden until OnBallReturned or
    // AddBall supplies a ball.
    if (!Queue().empty()) ShowAimLine(true);
    currentPhase = Phase::Aiming;
}

// A move counts as a press, so a pointer held down while input was refused, for instance during
// the double-shot delay, starts aiming at its next move. The argument is unused because Turn reads
// the pointer itself.
void Cannon::OnInputMove(float) {
    OnInputPress();
}

void Cannon::Update() {
    if (isAiming) Turn();
}

void Cannon::Turn() {
    const glm::vec2 pointer = Engine::Input::PointerPosition();
    const float x = pointer.x;
    const float prev = lastMouseXPosition;
    // Updated inside the dead zone too, so leaving it applies only the latest frame's movement and
    // the cannon doesn't jump by the whole distance covered so far.
    lastMouseXPosition = x;
    if (!isDragging) {
        const glm::vec3 offset((pointer.x - initialMousePosition.x) / WidthAspect(),
                               (pointer.y - initialMousePosition.y) / HeightAspect(), 0.0f);
        // The distance counts both axes, so a vertical drag can also leave the dead zone, although
        // only x turns the cannon. Once left, it is not tested again until the next release.
        if (!(glm::length(offset) > deadZone)) return;
        isDragging = true;
    }
    const glm::vec3 euler = GetTransform().EulerAngles();
    const float yaw = Yaw();
    // std::clamp needs its lower bound not above the upper one, so the sign of maxAngle is
    // dropped. At a yaw of 50 with a limit of 60, a drag worth 20 degrees stops at 60.
    const float limit = std::fabs(maxAngle);
    const float newYaw = std::clamp(((x - prev) * sensitivity) / WidthAspect() + yaw, -limit, limit);
    GetTransform().SetRotation(Engine::Transform::EulerToQuat(glm::vec3(euler.x, newYaw, euler.z)));
}

void Cannon::OnInputUp() {
    isDragging = false;
    if (!isStarted || !isAiming) return;
    isAiming = false;
    ShowAimLine(false);
    Ball* ball = Fire(false, nullptr);
    if (isDoubleShotEnabled && ball) {
        // Marked before the copy exists, so that a first ball whose flight ends within the delay
        // waits for the copy instead of rejoining the queue early.
        ball->WaitForPhantom();
        // Refuses presses until the copy has left.
        isDisabled = true;
        Engine::Ref<Cannon> self(this);
        Engine::Ref<Ball> first(ball);
        Engine::Tweens::Wait(DoubleShotDelay).SetTarget(this).OnComplete([self, first] {
            Cannon* cannon = self.Get();
            Ball* original = first.Get();
            // A level that ended meanwhile gets no copy; the cannon stays disabled.
            if (!cannon || !original || cannon->currentPhase == Phase::Disabled) return;
            Ball* copy = cannon->Fire(true, original);
            original->SetPhantom(copy);
            cannon->isDisabled = false;
        });
    }
    currentPhase = Queue().empty() ? Phase::Waiting : Phase::Ready;
}

// With isDoubleShot false, takes the front ball out of the queue and ignores the second argument;
// with true, clones that ball and leaves the queue alone. Returns nullptr when there is nothing to
// fire or the clone fails.
Ball* Cannon::Fire(bool isDoubleShot, Ball* ball) {
    const Engine::Transform* pivot = firePivot.Get();
    const glm::vec3 start = pivot ? pivot->Position() : GetTransform().Position();
    glm::vec3 direction = GetTransform().Forward();
    direction.y = 0.0f;
    // The shot is kept horizontal; if the cannon faces almost straight up or down nothing usable
    // remains, and the world's +z is taken.
    direction = glm::length(direction) > 0.0001f ? glm::normalize(direction) : glm::vec3(0.0f, 0.0f, 1.0f);

    Ball* fired = nullptr;
    if (!isDoubleShot) {
        // Expired references go first, so front() below yields a live ball.
        std::erase_if(balls, [](const Engine::Ref<Ball>& b) { return !b; });
        if (balls.empty()) return nullptr;
        fired = balls.front().Get();
        balls.erase(balls.begin());
        if (Engine::Rigidbody* rb = fired->rigidbody.Get())
            rb->Teleport(start);
        else
            fired->GetTransform().SetPosition(start);
        fired->Launch(direction);
        fired->SetAdditionalDamageMultiplier(damageMultiplier);
        Engine::Ref<Cannon> self(this);
        Engine::Ref<Ball> shot(fired);
        fired->Returned.Subscribe(this, [self, shot] {
            Cannon* cannon = self.Get();
            Ball* b = shot.Get();
            if (!cannon || !b) return;
            // Each shot subscribes anew, so the old handler has to go, or the ball's next flight
            // would report its return twice.
            b->Returned.UnsubscribeAll(cannon);
            cannon->OnBallReturned(b);
        });
        UpdateQueue();
    } else {
        if (!ball) return nullptr;
        Engine::Transform* container = ballsPivot.Get() ? ballsPivot.Get() : GetTransform().Parent();
        Engine::GameObject* object = Engine::Instantiate(ball->GetGameObject(), container);
        Ball* copy = object ? object->GetComponent<Ball>() : nullptr;
        if (!copy) {
            if (object) Engine::Destroy(object);
            return nullptr;
        }
        // The original may already have hidden itself while waiting for this copy, and a clone of
        // a hidden ball has to be switched on.
        object->SetActive(true);
        copy->CopyAppearance(*ball);
        if (Engine::Rigidbody* rb = copy->rigidbody.Get())
            rb->Teleport(start);
        else
            copy->GetTransform().SetPosition(start);
        copy->Launch(direction);
        copy->CopyStats(*ball);
        Engine::Ref<Engine::GameObject> copyObject(object);
        // A copy never joins the queue: its end destroys it, and the original comes back through
        // its own Returned event.
        copy->Returned.Subscribe(this, [copyObject] {
            if (Engine::GameObject* o = copyObject.Get()) Engine::Destroy(o);
        });
        fired = copy;
    }
    Global::GeneralParameters().ShotSound().Play();
    return fired;
}

void Cannon::OnBallReturned(Ball* ball) {
    // Keeps each ball in the queue at most once.
    if (std::none_of(balls.begin(), balls.end(),
                     [ball](const Engine::Ref<Ball>& b) { return b.Get() == ball; }))
        balls.emplace_back(ball);
    UpdateQueue();
    // Only Waiting is lifted, so a ball that comes back after the level was cleared leaves
    // Disabled in force.
    if (currentPhase == Phase::Waiting) currentPhase = Phase::Ready;
    if (isAiming) ShowAimLine(true);
}

void Cannon::UpdateQueue() {
    std::erase_if(balls, [](const Engine::Ref<Ball>& b) { return !b; });
    const Engine::Transform* pivot = ballsPivot.Get();
    const glm::vec3 head = pivot ? pivot->Position() : GetTransform().Position();
    const float s = ballsScale;
    for (size_t i = 0; i < balls.size(); ++i) {
        // The first term moves the head back by the growth in radius of a unit ball, so its front
        // edge stays put. With a scale of 1.5 and an interval of 1, the balls sit 0.25, 1.75 and
        // 3.25 behind the pivot.
        const float back = (s - 1.0f) * 0.5f + static_cast<float>(i) * ballsInterval * s;
        balls[i]->GetTransform().SetPosition(head + glm::vec3(0.0f, 0.0f, -1.0f) * back);
    }
}

void Cannon::ShowAimLine(bool shown) {
    if (Engine::LineRenderer* line = aimLine.Get()) line->SetEnabled(shown);
}

// With clearBalls false only the aiming is cancelled and the cannon is ready again. With true it
// also turns to face ahead and ends Disabled, which additionally stops a pending double-shot copy.
void Cannon::ResetState(bool clearBalls) {
    if (CannonInput* input = CannonInput::Current()) input->ResetState();
    isAiming = false;
    isDragging = false;
    ShowAimLine(false);
    currentPhase = Phase::Ready;
    if (!clearBalls) return;
    // Back to straight ahead by the shorter way, also while the game is paused.
    returnTween.Kill();
    Engine::Ref<Cannon> self(this);
    const glm::vec3 euler = GetTransform().EulerAngles();
    returnTween = Engine::Tweens::Value(Yaw(), 0.0f, ReturnDuration,
                                        [self, euler](float yaw) {
                                            if (Cannon* c = self.Get())
                                                c->GetTransform().SetRotation(Engine::Transform::EulerToQuat(
                                                    glm::vec3(euler.x, yaw, euler.z)));
                                        })
                      .SetEase(Engine::Ease::OutQuad)
                      .SetUnscaled()
                      .SetTarget(this)
                      .OnComplete([self] {
                          if (Cannon* c = self.Get()) c->returnTween = {};
                      });
    currentPhase = Phase::Disabled;
}

// ---------------------------------------------------------------------------------------------
// Perks

void Cannon::AddBall() {
    const std::vector<int32_t> levels = Global::BallsManager().GetBallLevels();
    const int32_t maxLevel = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    if (maxLevel <= 0) {
        Engine::Log::Warn("extra ball: the ball board is empty, no level to copy");
        return;
    }
    // Looked up before the new ball is created, because a ball enters the pool at creation and the
    // search could otherwise find the new one.
    Ball* source = nullptr;
    for (Ball* b : ObjectPool<Ball>::GetList())
        if (b->Level() == maxLevel && !b->IsDestroying()) {
            source = b;
            break;
        }
    Ball* ball = CreateBall(maxLevel);
    if (!ball) return;
    balls.emplace_back(ball);
    // Passes on the bonuses the source has gained and makes the new ball a phantom, so clearing
    // the level destroys it.
    if (source) ball->CopyStats(*source);
    // Brings the new ball up to the scale accumulated by earlier calls of IncreaseBallsScale.
    ball->IncreaseScale(ballsScale);
    Extensions::ScaleAppear(ball->Visual(), AppearDuration);
    UpdateQueue();
    if (currentPhase == Phase::Waiting) currentPhase = Phase::Ready;
    if (isAiming) ShowAimLine(true);
}

// Changes the queue's spacing and the size of balls added later; the balls already present are not
// resized here. Factors multiply: 1.2 and then 1.5 give 1.8 times the scale.
void Cannon::IncreaseBallsScale(float value) {
    ballsScale *= value;
    UpdateQueue();
}

// The multiplier applies to every ball fired from the queue from now on, not just to the copies.
void Cannon::EnableDoubleShot(float multiplier) {
    isDoubleShotEnabled = true;
    damageMultiplier = multiplier;
}

// Moves the fourth point of the line, so repeated calls add up.
void Cannon::ExtendAim(float distance) {
    Engine::LineRenderer* line = aimLine.Get();
    if (!line || line->PositionCount() < 4) {
        Engine::Log::Warn("long aim: the cannon's aim line has fewer than four points");
        return;
    }
    glm::vec3 tip = line->GetPosition(3);
    tip.z += distance;
    line->SetPosition(3, tip);
}

void Cannon::RestoreHealth() {
    currentHealth = maxHealth;
    if (IHealthBar* bar = HealthBar()) bar->SetValue(currentHealth, maxHealth, true);
}

// ---------------------------------------------------------------------------------------------
// Health

void Cannon::DealDamage(float value) {
    if (isDead) return;
    currentHealth -= value;
    if (currentHealth <= 0.0f) {
        // Set to zero before Die, so handlers of the destroyed event don't see negative health;
        // the bar is updated afterwards.
        currentHealth = 0.0f;
        Die();
    }
    if (IHealthBar* bar = HealthBar()) bar->SetValue(currentHealth, maxHealth, false);
    // Plays at most one damage sound per interval, however many hits arrive.
    if (isDamageSoundReady) {
        damageSound.Play();
        isDamageSoundReady = false;
        Engine::Ref<Cannon> self(this);
        Engine::Tweens::Wait(DamageSoundInterval).SetTarget(this).OnComplete([self] {
            if (Cannon* c = self.Get()) c->isDamageSoundReady = true;
        });
    }
}

void Cannon::Die() {
    if (isDead) return;
    // Set before the event is raised, so damage dealt by a handler can't start a second death.
    isDead = true;
    EventBus::PlayerShipDestroyed.Raise();
    destroyVFX.Play(GetTransform().Position());
    destroySound.Play();
    Engine::Ref<Engine::GameObject> object(&GetGameObject());
    Extensions::ScaleDisappear(GetTransform(), AppearDuration, true, [object] {
        if (Engine::GameObject* o = object.Get()) o->SetActive(false);
    });
}

} // namespace Orvane::Gameplay
