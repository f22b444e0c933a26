/*
 * Turns the result of a scene query into render records, sorted into lists by how each surface is
 * to be drawn. The query's filter does the work: for each accepted object it writes records into
 * lists that belong to the running thread, and the query itself gathers nothing. When the query is
 * over, `merge` joins these lists one after another and makes the changes that threads must not
 * make at the same time. Surfaces that aren't ready get an empty record at once, which the
 * `DrawingState` fills in later.
 */
#include "render/Collector.h"

#include "core/Log.h"
#include "core/jobs/ThreadPool.h"
#include "render/DebugInfo.h"
#include "render/DrawingState.h"
#include "render/Model.h"
#include "render/RenderTexture.h"
#include "scene/PartitionQuery.h"
#include "scene/Scene.h"

namespace Zorvik {

namespace {

struct Destination {
    RenderList RenderLists::*list;
    uint32_t flag;
};

// A surface without a material counts as normal and opaque. For a mode that isn't listed the flag
// is 0, which matches no wanted flags, so `collectObject` skips the surface before it would use
// the null list.
Destination destinationOf(const Material* material) {
    const zMaterialType type = material ? material->get_type() : MT_OPAQUE;
    switch (material ? material->get_mode() : DM_NORMAL) {
    case DM_NORMAL:
        if (type == MT_TRANSPARENT)
            return {&RenderLists::transparent, COLLECT_TRANSPARENT};
        if (type == MT_TRANSLUCENT)
            return {&RenderLists::translucent, COLLECT_TRANSLUCENT};
        return {&RenderLists::opaque, COLLECT_OPAQUE};
    case DM_ADDITIVE: return {&RenderLists::additive, COLLECT_ADDITIVE};
    case DM_EMISSIVE:
        return {type == MT_TRANSLUCENT ? &RenderLists::emissiveTranslucent : &RenderLists::emissive, COLLECT_EMISSIVE};
    }
    return {nullptr, 0};
}

void addOnce(ScratchArray<RenderTexture*>& list, RenderTexture* texture) {
    if (!list.contains(texture))
        list.add(texture);
}

} // namespace

// What one thread finds. The inherited lists can simply be appended; the ones below stand for
// changes to surfaces, to the `DrawingState` or to the `DebugInfo`, which `merge` makes on a
// single thread.
struct Collector::ThreadLists : RenderLists {
    explicit ThreadLists(ScratchScope& scope)
        : RenderLists(scope), pending(scope), orphans(scope), renderTextures(scope), debugged(scope) {}

    ScratchArray<zPair<RenderSurface*, Surface*>> pending;
    ScratchArray<Surface*> orphans; ///< Their material shows a render texture that is gone.
    ScratchArray<RenderTexture*> renderTextures;
    ScratchArray<Object*> debugged;
};

Collector::Collector(DrawingState& state)
    : lists(state.scope), renderTextures(state.scope), state(state), seen(state.scope) {}

void Collector::collect(const Shape* volume, const Scene* scene, CollectFlags wanted, bool onlyNew) {
    if (!scene)
        return;
    flags = wanted;
    unique = onlyNew;

    PartitionQuery query;
    query.shape = volume;
    // Anything but lights needs ordinary objects: for `COLLECT_ALL`, 63 & ~16 leaves 47. For
    // `COLLECT_LIGHTS` alone, 16 & ~16 is 0, and they are left out.
    if (flags & ~COLLECT_LIGHTS)
        query.types.add(OT_DEFAULT);
    // Directional lights come from the scene's own list and not from the query, so the volume
    // doesn't limit them and `unique` doesn't apply to them.
    if (flags & COLLECT_LIGHTS) {
        query.types.add(OT_LIGHT);
        for (const SharedPtr<DirectionalLight>& light : scene->getDirectionalLights())
            lists.directionalLights.add(state.scope.create<RenderLight>(*light, state.scope));
    }
    if (flags & COLLECT_TRANSPARENT)
        query.types.add(OT_GUI);

    const ThreadPool& pool = ThreadPool::global();
    const std::span<ThreadLists*> byThread = state.scope.createArray<ThreadLists*>(pool.getThreadCount() + 1);
    const auto record = [&](Object* object) {
        // A reference to the slot, so that the lists created below are stored in it. A thread that
        // finds nothing leaves its slot null.
        ThreadLists*& own = byThread[pool.getThreadNumber()];
        if (!own)
            own = state.scope.create<ThreadLists>(state.scope);
        visit(*object, *own);
        return false; // The query's own results would cost a reference for each object.
    };
    query.preFilter = [](const Object* object) { return accept(*object); };
    // Passes a reference to the local lambda, which must therefore outlive the query. It does, as
    // the query runs within this call.
    query.postFilter = std::cref(record);
    scene->collect(query);

    for (const ThreadLists* source : byThread)
        if (source)
            merge(*source);
}

// Later code relies on both conditions: `collectObject` uses the model without a check, and
// `DrawingState::collectCamera` takes surface 0 of a light's model as the volume that the light
// fills.
bool Collector::accept(const Object& object) {
    const Model* model = object.get_model();
    return model && (object.get_objectType() != OT_LIGHT || !model->surfaces.isEmpty());
}

// The test and the entry share one lock; otherwise two threads that meet the same object could
// both take it for new. Calls without `unique` neither read nor extend `seen`.
bool Collector::isFirstVisit(Object& object) {
    const std::lock_guard lock(mutex);
    if (seen.contains(&object))
        return false;
    seen.add(&object);
    return true;
}

void Collector::visit(Object& object, ThreadLists& target) {
    if (unique && !isFirstVisit(object))
        return;
    if (object.get_objectType() == OT_LIGHT)
        collectLight(static_cast<Light&>(object), target);
    else
        collectObject(object, target);
}

void Collector::collectLight(Light& light, ThreadLists& target) {
    if (light.get_type() == LT_POINT || light.get_type() == LT_SPOT)
        target.lights.add(state.scope.create<RenderLight>(light, state.scope));
    else
        logError("Wrong light type");
}

void Collector::collectObject(Object& object, ThreadLists& target) {
    // Comes before the visibility test, so that the debug drawing also shows objects whose model
    // is hidden.
    if (debugInfo)
        target.debugged.add(&object);
    const Model& model = *object.get_model();
    if (!model.visible)
        return;

    auto* objectRecord = state.scope.create<RenderObject>(object, state.scope);
    for (const SharedPtr<Surface>& surface : model.surfaces) {
        const Material* material = surface->material.get();
        if (const RenderedMaterial* rendered = material ? material->asRendered() : nullptr) {
            if (RenderTexture* texture = rendered->getRenderTexture()) {
                addOnce(target.renderTextures, texture);
            } else {
                // Other threads may be reading this surface, so its material is only removed in
                // `merge`. Here it is treated as if it were gone already: the surface is listed as
                // opaque and pending, and gets a default material in `DrawingState::prepare`.
                target.orphans.add(surface.get());
                material = nullptr;
            }
        }

        const Destination destination = destinationOf(material);
        if (!(flags & destination.flag))
            continue;
        // The list stores a pointer to the record, so a pending one can be listed now and filled
        // in later.
        auto* record = state.scope.create<RenderSurface>();
        if (material && surface->isReady())
            record->set(*surface, state.scope);
        else
            target.pending.add({record, surface.get()});
        (target.*destination.list).add({objectRecord, record});
    }
}

// Runs once for each thread's lists, after the query. Two threads may have met the same render
// texture, hence the second `addOnce`. `debugInfo` needs no check, because `debugged` stays empty
// without it.
void Collector::merge(const ThreadLists& source) {
    lists.append(source);
    for (Surface* surface : source.orphans)
        surface->setMaterial(nullptr);
    for (const auto& [record, surface] : source.pending)
        state.addPending(*record, *surface);
    for (RenderTexture* texture : source.renderTextures)
        addOnce(renderTextures, texture);
    for (Object* object : source.debugged)
        debugInfo->addObject(*object);
}

} // namespace Zorvik
