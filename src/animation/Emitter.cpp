/*
 * Queues clones of objects as particles, launches them from the emitter's place and counts them
 * down until they are spent. A particle moves from the front of `waiting` into `particles`, and
 * from there it is dropped or, if it is to be recycled, goes to the back of `waiting`. The
 * settings are kept as pairs of parameters and drawn from at each launch, so a change affects
 * later launches only. All draws and the shuffle share `generator`, so the order of calls decides
 * the results.
 */
#include "animation/Emitter.h"

#include <cmath>

namespace Zorvik {

namespace {

constexpr float SPAWN_DEVIATION = 0.1f;
constexpr float SPAWN_HALF_SIZE = 0.5f;

zEmitterDistribution orElse(zEmitterDistribution distribution, zEmitterDistribution fallback) {
    return distribution == EMD_UNKNOWN ? fallback : distribution;
}

} // namespace

float Emitter::RandomValue::draw(std::mt19937& source) {
    // Unit values are scaled by hand: the standard distributions refuse a deviation of 0 and reversed bounds.
    if (distribution == EMD_NORMAL)
        return first + unitNormal(source) * second;
    if (distribution == EMD_UNIFORM)
        return first + std::uniform_real_distribution<float>()(source) * (second - first);
    // An unknown distribution takes nothing from the generator, so it leaves the later draws as
    // they were.
    return 0.0f;
}

Emitter::RandomValue Emitter::spawnOffset(zEmitterDistribution distribution) {
    if (distribution == EMD_NORMAL)
        return {distribution, 0.0f, SPAWN_DEVIATION};
    return {distribution, -SPAWN_HALF_SIZE, SPAWN_HALF_SIZE};
}

Object* Emitter::clone() const {
    return new Emitter(OT_DEFAULT);
}

void Emitter::addObjects(const Object* object, uint32_t count, int32_t energy) {
    if (!object)
        return;
    for (uint32_t i = 0; i < count; ++i)
        waiting.emplace_back(object->clone(), static_cast<uint32_t>(energy));
}

void Emitter::emit(uint32_t count, bool recycle) {
    Scene* scene = get_scene();
    if (!scene)
        return;

    // The queue is finished with before ageing starts, so a particle that is recycled below can't
    // be launched again in this same call.
    for (uint32_t i = 0; i < count && !waiting.empty(); ++i) {
        Particle particle = std::move(waiting.front());
        waiting.pop_front();
        particle.recycle = recycle;
        spawnParticle(particle, *scene);
        particles.add(std::move(particle));
    }
    ageParticles();
}

void Emitter::randomize() {
    for (size_t i = 1; i < waiting.size(); ++i) {
        // Both bounds are inclusive. An entry must be able to stay where it is, or some orders
        // could never come up.
        const size_t other = std::uniform_int_distribution<size_t>(0, i)(generator);
        if (other != i)
            std::swap(waiting[i], waiting[other]);
    }
}

void Emitter::setVelocity(float min, float max, zEmitterDistribution distribution) {
    speed = {distribution, min, max};
}

void Emitter::setSpread(const Vector2& first, const Vector2& second, zEmitterDistribution polar,
                        zEmitterDistribution azimuth) {
    // Each vector holds one parameter of both angles: (0, 0) and (0.2, 6.28) give a polar angle of
    // 0 to 0.2 and an azimuth of 0 to 6.28 radians.
    polarAngle = {polar, first.x, second.x};
    azimuthAngle = {orElse(azimuth, polar), first.y, second.y};
}

void Emitter::setSpawnDistribution(zEmitterDistribution alongX, zEmitterDistribution alongZ) {
    offsetX = spawnOffset(alongX);
    offsetZ = spawnOffset(orElse(alongZ, alongX));
}

void Emitter::spawnParticle(Particle& particle, Scene& scene) {
    // `setVelocity(5)` stores the bounds 5 and 0, from which a draw would give anything between
    // them. The test makes the speed exactly 5.
    const float launchSpeed = speed.second == 0.0f ? speed.first : speed.draw(generator);
    const Vector3 velocity = get_quaternion().rotVector3(drawDirection()) * launchSpeed;
    particle.spawn(scene, get_xForm().transformPoint(drawOffset()), get_quaternion(), velocity);
}

void Emitter::ageParticles() {
    // Dropping an object can run a script's destructor, and that may emit.
    for (uint32_t i = particles.count(); i > 0; i = std::min(i - 1, particles.count())) {
        Particle& particle = particles.data()[i - 1];
        if (particle.age(1) > 0)
            continue;
        if (particle.recycle) {
            particle.reset();
            waiting.push_back(particle);
        }
        // Going from the end, a removal can't make the loop miss an entry. If a nested `emit`
        // shrinks the array to 2 while `i` is 5, the loop goes on with 2.
        particles.removeAt(i - 1);
    }
}

Vector3 Emitter::drawDirection() {
    const float polar = polarAngle.draw(generator);
    const float azimuth = azimuthAngle.draw(generator);
    // The vector has length 1, so the launch speed is kept. A polar angle of 0 gives (0, 1, 0)
    // whatever the azimuth is.
    return {-std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
}

Vector3 Emitter::drawOffset() {
    if (type == EMT_UNKNOWN)
        type = EMT_POINT;

    Vector3 offset;
    if (type == EMT_PLANE)
        offset.z = offsetZ.draw(generator);
    if (type == EMT_PLANE || type == EMT_LINE)
        offset.x = offsetX.draw(generator);
    return offset;
}

} // namespace Zorvik
