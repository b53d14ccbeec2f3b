/*
 * Keeps each node's local position, rotation and scale and derives its world matrix, rotation and
 * scale only when they are read. Local setters store values and mark the node and its descendants
 * dirty; world getters call UpdateWorld, which refreshes dirty ancestors first. World setters
 * convert their argument into the parent's space and go through the local setters. The caching
 * relies on one rule: below a dirty transform everything is dirty, so a clean one has only clean
 * ancestors. SetParent relinks the tree and keeps scene membership, pose and activity in step with
 * it.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

namespace Engine {

// Built on the first call and shared by all transforms, so the returned reference stays valid.
const ComponentType& Transform::GetComponentType() const {
    static const ComponentType type{"Transform", nullptr, &Detail::EmptyStructInfo()};
    return type;
}

void Transform::MarkDirty() {
    if (dirty) return; // children of a dirty transform are dirty already
    dirty = true;
    for (Transform* c : children)
        c->MarkDirty();
}

// Flags this transform and its ancestors. A value change stops at the first one already flagged,
// while a structural change walks on to the root regardless.
void Transform::MarkBranchChanged(bool structure) {
    for (Transform* t = this; t && (structure || !t->branchChanged); t = t->parent)
        t->branchChanged = true;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    localDirty = true;
    // Clearing the flag first gets past MarkDirty's early return, so the direct children are
    // visited even if this transform was already dirty.
    dirty = false;
    MarkDirty();
    MarkBranchChanged();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Keeps the stored quaternion at unit length, which mat4_cast and the products in UpdateWorld
    // need to give a pure rotation.
    localRotation = glm::normalize(q);
    localDirty = true;
    dirty = false;
    MarkDirty();
    MarkBranchChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    localDirty = true;
    dirty = false;
    MarkDirty();
    MarkBranchChanged();
}

void Transform::SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    localPosition = position;
    localRotation = glm::normalize(rotation);
    localScale = scale;
    localDirty = true;
    dirty = false;
    MarkDirty();
    MarkBranchChanged();
}

// Takes degrees as (pitch, yaw, roll). The product applies roll about Z first, then pitch about X,
// then yaw about Y; QuatToEuler depends on this exact order.
glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    // Inverse of q = Y(yaw) * X(pitch) * Z(roll).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; m[col][row].
    float sinPitch = -m[2][1];
    // Rounding can push the value slightly past 1, for which asin would return NaN.
    sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Within about a quarter degree of straight up or down, yaw and roll turn about nearly the
    // same axis and cannot be told apart. The other branch sets roll to 0 and puts the whole turn
    // into yaw.
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(pitch, yaw, roll));
    // Maps an angle into [0, 360): fmod keeps the sign, so -30 becomes 330. Values within 0.0005
    // of a full turn become 0, so rounding noise around zero does not show up as almost 360.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        if (a >= 359.9995f) a = 0;
        return a;
    };
    return {wrap(deg.x), wrap(deg.y), wrap(deg.z)};
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

// Const because it only refills caches. The local matrix has its own flag, so a node that is dirty
// only because an ancestor moved reuses it.
void Transform::UpdateWorld() const {
    if (localDirty) {
        // Scale is applied first, then rotation, then translation.
        localMatrix = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
        localDirty = false;
    }
    const glm::mat4& local = localMatrix;
    if (parent) {
        // The parent must be current before its values are used; the recursion climbs until it
        // meets a clean ancestor or the root.
        if (parent->dirty) parent->UpdateWorld();
        localToWorld = parent->localToWorld * local;
        worldRotation = glm::normalize(parent->worldRotation * localRotation);
        // A per-axis product that ignores rotation between the levels, so it is only approximate
        // when a rotated child sits under a non-uniformly scaled parent.
        worldScale = parent->worldScale * localScale;
    } else {
        localToWorld = local;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    dirty = false;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty) UpdateWorld();
    return localToWorld;
}

// The inverse is computed on each call and not cached, so keep the result when converting many
// points.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

// For example, under an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0)
// is stored as local (2, 0, 0).
void Transform::SetPosition(const glm::vec3& p) {
    if (!parent)
        SetLocalPosition(p);
    else
        SetLocalPosition(glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)));
}

glm::quat Transform::Rotation() const {
    if (dirty) UpdateWorld();
    return worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    if (!parent)
        SetLocalRotation(q);
    else
        SetLocalRotation(glm::inverse(parent->Rotation()) * q);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    if (dirty) UpdateWorld();
    return worldScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Uses the rotation alone, so unlike TransformPoint it ignores translation and scale and keeps the
// vector's length.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::Rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns the object about its own current axes, not the parent's.
    SetLocalRotation(localRotation * EulerToQuat(degrees));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Refusing these cases keeps the tree free of cycles, which would make the walks up the parent
    // links endless.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Warn("cannot parent {} under itself or its descendant", GetGameObject().Name());
        return;
    }
    GameObject& self = GetGameObject();
    // An object being destroyed may still be detached, but not attached to a new parent.
    if (self.IsDestroying() && newParent) return;
    // The world pose has to be read before the links change, because afterwards a dirty transform
    // would be computed against the new parent.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();

    World& world = World::Get();
    if (parent) {
        std::erase(parent->children, this);
        parent->MarkBranchChanged(true);
    } else {
        world.RemoveRoot(self.scene, &self);
    }

    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
        self.scene = parent->GetGameObject().scene;
    } else {
        // A new root stays in its current scene if that is still loaded, and otherwise moves to
        // the active one.
        if (!self.scene || !self.scene->IsLoaded()) self.scene = world.ActiveScene();
        world.AddRoot(self.scene, &self);
    }
    MarkBranchChanged(true);
    // Children follow the parent's scene.
    std::vector<Transform*> stack(children.begin(), children.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetGameObject().scene = self.scene;
        stack.insert(stack.end(), t->children.begin(), t->children.end());
    }

    if (worldPositionStays) {
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // A zero parent scale is replaced by 1 on that axis to avoid dividing by zero. Normally a
        // world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        glm::vec3 safe =
            glm::vec3(parentScale.x == 0 ? 1 : parentScale.x, parentScale.y == 0 ? 1 : parentScale.y,
                      parentScale.z == 0 ? 1 : parentScale.z);
        glm::quat localRot = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
        glm::vec3 localPos =
            parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(worldPos, 1.0f)) : worldPos;
        SetLocalPose(localPos, localRot, worldScale / safe);
    } else {
        // The local values stay as they are, so only the world caches of this subtree are
        // invalidated.
        dirty = false;
        MarkDirty();
    }

    // Activity in the hierarchy may have changed.
    bool shouldBeActive = self.activeSelf && (!parent || parent->GetGameObject().ActiveInHierarchy());
    if (shouldBeActive != self.ActiveInHierarchy()) {
        if (shouldBeActive)
            world.Activate(self);
        else
            world.Deactivate(self);
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[index];
}

// Returns 0 also when there is no scene or the object is not in the list, so 0 does not prove that
// it comes first.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent) list = &parent->children;
    if (!list) {
        const Scene* scene = GetGameObject().GetScene();
        if (!scene) return 0;
        const auto& roots = scene->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent) {
        auto& list = parent->children;
        std::erase(list, this);
        // The index counts positions after removal: moving A to 2 in A, B, C leaves B, C and gives
        // B, C, A. Out-of-range values go to the nearest end.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        MarkBranchChanged(true);
        return;
    }
    Scene* scene = GetGameObject().GetScene();
    if (!scene) return;
    auto& roots = scene->roots;
    std::erase(roots, &GetGameObject());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &GetGameObject());
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to turn this huge index into the end of the list.
    SetSiblingIndex(1 << 30);
}

// Walks down by child names, as in "A/B". Empty and "." parts are skipped, so an empty path
// returns this transform. Among children with equal names the first not being destroyed is taken,
// without trying the others if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children)
            if (c->GetGameObject().Name() == part && !c->GetGameObject().IsDestroying()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Also true for the transform itself, and false for null.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return t;
}

} // namespace Engine
