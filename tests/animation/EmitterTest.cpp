/*
 * Queues copies of a spark in an emitter, emits them into a scene and measures what arrives there.
 * Random speeds, angles and places are judged by mean, deviation and extremes over thousands of
 * particles. Each emit() also ages the particles already out, so the tests on lifetime call it
 * with a count of 0 just to let time pass.
 */
#include "animation/Emitter.h"

#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/Rigs.h"
#include "support/SceneFixtures.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>

namespace Zorvik::Test {
namespace {

class EmitterTest : public testing::Test {
protected:
    EmitterTest() { restart(); }

    // A new scene as well, so that later measurements do not mix in particles from before.
    void restart() {
        scene = makeShared<Scene>();
        emitter = makeShared<Emitter>();
        scene->add(emitter.get());
    }

    [[nodiscard]] std::vector<Object*> particles() const {
        std::vector<Object*> objects = objectsIn(*scene);
        std::erase(objects, emitter.get());
        return objects;
    }

    // 4000 draws keep the sampling error of a mean near 0.016 deviations, well inside the
    // tolerances below.
    void emitMany(uint32_t count = 4000) {
        emitter->addObjects(spark.get(), count);
        emitter->emit(count);
    }

    template <class Measure>
    [[nodiscard]] std::vector<float> measured(Measure measure) const {
        std::vector<float> values;
        for (const Object* particle : particles())
            values.push_back(measure(*particle));
        return values;
    }

    // The deviation is the root of the mean square less the squared mean; sums are in double
    // because the two terms nearly cancel when the spread is small. Both tolerances scale with the
    // deviation, so it must not be 0.
    static void expectMoments(const std::vector<float>& values, float mean, float deviation) {
        const double sum = std::accumulate(values.begin(), values.end(), 0.0);
        const double squares = std::inner_product(values.begin(), values.end(), values.begin(), 0.0);
        const double average = sum / double(values.size());
        EXPECT_NEAR(average, mean, 0.06f * deviation);
        EXPECT_NEAR(std::sqrt(squares / double(values.size()) - average * average), deviation, 0.05f * deviation);
    }

    // An even spread has a deviation of its width over the root of 12: for 2 to 6 that is 4 / 3.46
    // = 1.15. The extremes are checked too, since other shapes can share these moments.
    static void expectUniform(const std::vector<float>& values, float low, float high) {
        expectMoments(values, (low + high) / 2, (high - low) / std::sqrt(12.0f));
        EXPECT_NEAR(*std::min_element(values.begin(), values.end()), low, 0.01f * (high - low));
        EXPECT_NEAR(*std::max_element(values.begin(), values.end()), high, 0.01f * (high - low));
    }

    static float speedOf(const Object& particle) { return particle.get_linVel().length(); }

    SharedPtr<Object> spark = makeShared<Object>();
    SharedPtr<Scene> scene;
    SharedPtr<Emitter> emitter;
};

// The launch axis is the emitter's own +Y, which the quarter turn about Z points along -X.
TEST_F(EmitterTest, LaunchesFromItsPlaceAlongItsAxis) {
    emitter->set_xForm({aboutZ(PI / 2), {1, 2, 3}});
    emitter->setVelocity(2);
    emitMany(1);
    ASSERT_EQ(particles().size(), 1u);
    EXPECT_TRANSFORM_NEAR(particles()[0]->get_xForm(), emitter->get_xForm());
    EXPECT_VEC3_NEAR(particles()[0]->get_linVel(), {-2, 0, 0});
    EXPECT_EQ(emitter->type, EMT_POINT);
}

// The first component of the spread is the angle from +Y, the second the angle around it, counted
// from -X. Uniform draws take two bounds, in either order for the speed; normal draws take a mean
// and a deviation, whose sign does not matter for the speed.
TEST_F(EmitterTest, DrawsSpeedsAndAnglesAsAsked) {
    const auto polar = [](const Object& particle) { return particle.get_linVel().angle(Vector3::UNIT_Y); };
    const auto azimuth = [](const Object& particle) {
        return std::atan2(particle.get_linVel().z, -particle.get_linVel().x);
    };
    emitter->setVelocity(6, 2);
    emitter->setSpread({0.2f, -1}, {0.6f, 2});
    emitMany();
    expectUniform(measured(speedOf), 2, 6);
    expectUniform(measured(polar), 0.2f, 0.6f);
    expectUniform(measured(azimuth), -1, 2);

    restart();
    emitter->setVelocity(10, -1, EMD_NORMAL);
    emitter->setSpread({1, 0.5f}, {0.1f, 0.2f}, EMD_NORMAL);
    emitMany();
    expectMoments(measured(speedOf), 10, 1);
    expectMoments(measured(polar), 1, 0.1f);
    expectMoments(measured(azimuth), 0.5f, 0.2f);
}

TEST_F(EmitterTest, SpawnsOnItsLineOrPlane) {
    const auto along = [this](uint32_t axis) {
        return measured([axis](const Object& particle) { return particle.get_position()[axis]; });
    };
    emitter->type = EMT_PLANE;
    emitter->setScale(4, 1, 10);
    emitter->setSpawnDistribution(EMD_UNIFORM, EMD_NORMAL);
    emitMany();
    expectUniform(along(0), -2, 2);
    EXPECT_THAT(along(1), testing::Each(0));
    expectMoments(along(2), 0, 1);

    restart();
    emitter->type = EMT_LINE;
    emitter->setSpawnDistribution(EMD_NORMAL);
    emitMany();
    expectMoments(along(0), 0, 0.1f);
    EXPECT_THAT(along(2), testing::Each(0));
}

TEST_F(EmitterTest, EveryEmitterStartsFromTheSameSeed) {
    // Between 0 and 1 the speed is the raw draw divided by 2^32, about 0.8147. This also needs the
    // speed to be the first thing drawn.
    emitter->setVelocity(0, 1);
    emitMany(1);
    // The first output of MT19937 with its default seed is 3499211612.
    EXPECT_NEAR(speedOf(*particles()[0]), 3499211612.0 / 4294967296.0, 1e-6);
}

// An energy of 3 includes the emitting call: such a particle is there after that call and the
// next, and gone after the third. The one queued with the default energy outlasts the whole test.
TEST_F(EmitterTest, ParticlesLiveForTheirEnergyAndAreReused) {
    emitter->addObjects(spark.get(), 2, 3);
    emitter->addObjects(spark.get(), 1);
    emitter->emit(1, true);
    // Watches without owning, so finding it again later shows that the emitter kept this very
    // object.
    const WeakPtr<Object> recycled = particles()[0];
    // Asks for more than the two still queued and gets just those.
    emitter->emit(5);
    EXPECT_EQ(particles().size(), 3u);
    emitter->emit(0);
    EXPECT_EQ(particles().size(), 2u);

    emitter->setScene(nullptr);
    // Had this call worked, the recycled particle waiting since the last one would have come out.
    emitter->emit(5);
    EXPECT_EQ(particles().size(), 2u) << "nothing happens outside a scene";
    emitter->setScene(scene.get());

    // In both rounds the recycled particle returns with its full energy, joins the lasting one,
    // and is gone again after the third call.
    for (int life = 0; life < 2; ++life) {
        emitter->emit(5, true);
        emitter->emit(0);
        EXPECT_THAT(particles(), testing::AllOf(testing::SizeIs(2), testing::Contains(recycled.get())));
        emitter->emit(0);
        EXPECT_EQ(particles().size(), 1u);
    }
}

TEST_F(EmitterTest, RandomizeShufflesTheQueue) {
    std::vector<float> sizes(20);
    std::iota(sizes.begin(), sizes.end(), 1.0f);
    for (const float size : sizes) {
        // Changing spark between the calls works because each queued particle keeps the size it
        // was added with.
        spark->setScale(size);
        emitter->addObjects(spark.get(), 1);
    }
    emitter->randomize();
    emitter->emit(20);
    const std::vector<float> emitted = measured([](const Object& particle) { return particle.get_scale().x; });
    EXPECT_NE(emitted, sizes);
    EXPECT_THAT(emitted, testing::UnorderedElementsAreArray(sizes));
}

TEST_F(EmitterTest, AParticleThatIsNoObjectReportsItsPlace) {
    LogCapture log;
    Vector3 point;
    // With neither an object nor a point to report to, as in the second spawn, only the log line
    // is left.
    Particle(nullptr, 1, &point).spawn(*scene, {1, 2, 3}, {}, {});
    EXPECT_VEC3_NEAR(point, {1, 2, 3});
    Particle(nullptr, 1).spawn(*scene, {}, {}, {});
    EXPECT_EQ(log.count("IMPOSSIBRU!"), 1);

    const auto entity = makeShared<Entity>();
    {
        Particle particle(entity, 1, &point);
        particle.spawn(*scene, {4, 0, 0}, {}, {});
        entity->translate(1, 0, 0);
    }
    // The particle is gone by now, so this move must not reach point, which stays at 4 + 1.
    entity->translate(1, 0, 0);
    EXPECT_VEC3_NEAR(point, {5, 0, 0});
}

} // namespace
} // namespace Zorvik::Test
