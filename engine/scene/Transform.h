#pragma once
// Position, rotation and scale of a GameObject, and the hierarchy.
//
// Axes as the renderer draws them: X right, Y up, Z forward (a camera with no
// rotation looks along +Z). Euler angles are in degrees and applied roll (Z),
// pitch (X), then yaw (Y): q = Y * X * Z; a positive yaw turns to the right and
// a positive pitch looks down. The world pose (matrix, rotation and scale) is
// cached: a change of the local pose marks the object and its subtree dirty,
// and the first read after it recomputes from the parent's cached pose, so a
// read costs a flag test when nothing moved and one step up the chain when
// something did. Sibling order is the order of `children`.
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace Engine {

class Transform final : public Component {
public:
    const ComponentType& GetComponentType() const override;

    // Local pose (relative to the parent).
    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s);
    /// Local rotation as Euler angles in degrees.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    /// Sets all three local values at once (one change notification).
    void SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    // World pose.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring skew.
    glm::vec3 LossyScale() const;

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    /// Moves by a world-space offset.
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    /// Rotates about the local axes by Euler degrees.
    void Rotate(const glm::vec3& degrees);

    // Hierarchy.
    Transform* Parent() const { return parent; }
    /// Reparents; keeps the world pose unless worldPositionStays is false. nullptr = scene root.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Finds a descendant by a "Child/Grandchild" path of names; nullptr if absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* Root();

    /// True when this object or anything below it may have changed in a way the UI's frame pass reads
    /// (local pose, children added, removed or reordered, turned on or off, components attached) since
    /// the pass last cleared it; the pass skips branches where it is false. New objects start true.
    bool BranchChanged() const { return branchChanged; }
    void ClearBranchChanged() const { branchChanged = false; }
    /// Marks this object and its parents as changed. `structure` is for a change of the hierarchy or
    /// of activity: then every parent is marked, even above one already marked (a branch that was off
    /// during the pass keeps its mark while its parents are cleared).
    void MarkBranchChanged(bool structure = false);

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    /// Brings the cached world pose up to date (the parent's first).
    void UpdateWorld() const;

    /// The local pose as a matrix; it changes far less often than the parents' poses.
    mutable glm::mat4 localMatrix{1.0f};
    mutable bool localDirty = true;
    mutable glm::mat4 localToWorld{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale{1.0f};
    mutable bool dirty = true;
    mutable bool branchChanged = true;
};

} // namespace Engine
