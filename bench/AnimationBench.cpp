/*
 * Times one frame of animation for 200 chains of 60 bones twice: through the engine's scene, and
 * in a plain loop over flat arrays. Both take their keys from `poseOf` and their speeds from
 * `speedOf`, so the same motion is sampled either way. The checks at the end find the benchmarks
 * and the counter by name, so those strings must follow any renaming.
 */
#include "Allocations.h"
#include "Ratio.h"
#include "scene/Scene.h"
#include "support/Rigs.h"

#include <array>
#include <vector>

namespace Zorvik {
namespace {

constexpr uint32_t OBJECTS = 200;
constexpr uint32_t BONES = 60;
constexpr uint32_t FRAMES = 31;
constexpr float FRAME_RATE = 30.0f;
constexpr float FRAME_MS = 16.0f;
constexpr std::array SWINGS{0.4f, 0.7f};

Transform poseOf(float swing, uint32_t frame, uint32_t bone) {
    // The last frame, 30, has a phase of a full turn more than frame 0 and so the same pose, which
    // lets a clip loop without a jump.
    const float phase = TAU * float(frame) / float(FRAMES - 1) + float(bone);
    return {Test::aboutZ(swing * std::sin(phase)), {0.0f, 1.0f, 0.1f * std::cos(phase)}};
}

/// Keeps the objects out of step with each other.
float speedOf(uint32_t object) {
    // Runs from 0.5 for object 0 to 1.495 for object 199.
    return 0.5f + float(object) / float(OBJECTS);
}

void animateScene(benchmark::State& state) {
    std::vector<SharedPtr<ModelAnimation>> clips;
    for (const float swing : SWINGS)
        clips.push_back(Test::makeClip(FRAMES, FRAME_RATE, BONES,
                                       [swing](uint32_t frame, uint32_t bone) { return poseOf(swing, frame, bone); }));
    const auto scene = makeShared<Scene>();
    for (uint32_t i = 0; i < OBJECTS; ++i) {
        const auto object = Test::makeChain(BONES);
        object->setPosition(float(i), 0.0f, 0.0f);
        // The clips go in as raw pointers; `clips` is declared before `scene` and so outlives it.
        for (const auto& clip : clips)
            object->get_animator()->play(clip.get(), true, speedOf(i));
        scene->add(object.get());
    }

    // Starts after the set-up, whose allocations must not count. Those of the first update do.
    const Bench::Allocations allocations;
    for (auto _ : state)
        scene->update(FRAME_MS);
    allocations.report(state);
}

/// The same poses from flat arrays, straight into skinning matrices.
void animateBare(benchmark::State& state) {
    std::vector<Transform> keys;
    for (const float swing : SWINGS)
        for (uint32_t frame = 0; frame < FRAMES; ++frame)
            for (uint32_t bone = 0; bone < BONES; ++bone)
                keys.push_back(poseOf(swing, frame, bone));
    std::vector<Transform> inverseBind;
    for (uint32_t bone = 0; bone < BONES; ++bone)
        inverseBind.push_back(Test::at(0.0f, -float(bone), 0.0f));
    std::vector<float> times(OBJECTS);
    std::vector<Matrix4x4> matrices(OBJECTS * BONES);

    for (auto _ : state) {
        for (uint32_t object = 0; object < OBJECTS; ++object) {
            // Time is in frames: object 0 advances 0.5 * 16 * 0.001 * 30 = 0.24 each step.
            // Wrapping at 30 keeps `frame` at 29 or less, so there is always a next key.
            times[object] = std::fmod(times[object] + speedOf(object) * FRAME_MS * 0.001f * FRAME_RATE, FRAMES - 1.0f);
            const auto frame = static_cast<uint32_t>(times[object]);
            const float fraction = times[object] - float(frame);
            Transform parent;
            for (uint32_t bone = 0; bone < BONES; ++bone) {
                std::array<Quaternion, SWINGS.size()> rotations;
                Vector3 position;
                for (uint32_t clip = 0; clip < SWINGS.size(); ++clip) {
                    // `key[BONES]` is the same bone one frame later. The furthest read is clip 1,
                    // frame 29, bone 59: 3659 + 60 = 3719, the last of the 3720 keys.
                    const Transform* key = &keys[(clip * FRAMES + frame) * BONES + bone];
                    rotations[clip] = key->get_quaternion().slerp(key[BONES].get_quaternion(), fraction);
                    position += (1.0f - fraction) * key->get_position() + fraction * key[BONES].get_position();
                }
                // `position` is the sum over both clips, hence the half. `parent` then carries
                // this bone's result to the next one in the chain.
                parent = parent * Transform(rotations[0].nlerp(rotations[1], 0.5f), 0.5f * position);
                matrices[object * BONES + bone] = (parent * inverseBind[bone]).getMatrix();
            }
        }
        benchmark::DoNotOptimize(matrices);
    }
}

BENCHMARK(animateScene)->Unit(benchmark::kMillisecond);
BENCHMARK(animateBare)->Unit(benchmark::kMillisecond);

const Bench::AtMost SPEED{"200 skeletons with two clips / bare loop", "animateScene", "animateBare", 3.0};
const Bench::CounterAtMost STEADY{"Allocations in a frame of animation", "animateScene", "allocations", 0.0};

} // namespace
} // namespace Zorvik
