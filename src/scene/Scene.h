#pragma once

#include "core/Array.h"
#include "core/Event.h"
#include "core/Observable.h"
#include "core/SharedPtr.h"
#include "scene/WeakList.h"

namespace Zorvik {

class Animator;
class DirectionalLight;
class IKSolver;
class Object;
class Partition;
class Ragdoll;
class SoundContext;
class World;
struct PartitionQuery;

/// A world of objects, updated once a frame. Script thread only.
class Scene : public zRefBase, public zObserver {
public:
    /// Given null, or the partition of another living scene, the scene makes a flat partition of its own.
    explicit Scene(Partition* partition = nullptr);

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene() override;

    /// Takes a reference to the object. False for null, and with a warning for an object that is in a scene already.
    bool add(Object* object);

    /// Takes the object out of whichever scene it is in. Ignores null. The scene has a world afterwards.
    void remove(Object* object);

    /// Empties the partition, and nothing else: directional lights and bodies stay, and animators go on running.
    void clear();

    /// Advances the scene by `frameMs` times `simulationSpeed`. The caller keeps the scene alive meanwhile.
    void update(float frameMs);

    /// Made on first use. From then on the scene advances in the world's fixed steps.
    World* get_world();

    /// For an object of this scene that is given an animator.
    void addAnimator(Animator* animator);

    void collect(PartitionQuery& query) const;

    [[nodiscard]] Partition& getPartition() const;

    /// These light everything, so they are kept out of the partition.
    [[nodiscard]] const Array<SharedPtr<DirectionalLight>>& getDirectionalLights() const { return directionalLights; }

    /// Keeps `context` alive, in place of the previous one. It may be null.
    void setSoundContext(SoundContext* context);

    /// Fired after each step of the simulation, with the step's length in seconds.
    Event stepped;

    /// Multiplies the frame time: 0 freezes the scene.
    float simulationSpeed = 1.0f;

private:
    void addRagdoll(Ragdoll& ragdoll);
    void removeRagdoll(const Ragdoll& ragdoll);

    void onWorldStep(const void* observable, Observable::UpdateType change);
    void updateAnimators(float dt);
    void applyAnimators(float fraction);
    void updateIKSolvers();
    void updateRagdolls(float fraction);

    SharedPtr<Partition> partition;
    SharedPtr<World> world;
    SharedPtr<SoundContext> soundContext;
    WeakList<Animator> animators;
    WeakList<Ragdoll> ragdolls;
    WeakList<IKSolver> ikSolvers;
    Array<SharedPtr<DirectionalLight>> directionalLights;
};

} // namespace Zorvik
