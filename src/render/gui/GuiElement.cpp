/*
 * Places GUI elements within their parents and keeps the tree of elements consistent. A change to
 * an element goes through `updateLayout`, which aligns it and records its transform relative to
 * the parent in `layoutXform`. A change to the parent arrives in `onParentUpdated`, which rebuilds
 * the element's transform from that record and notifies in turn. `attachTo` and `detach` keep the
 * observer, the child list, the parent pointer and the scale of `appliedInset` in step.
 */
#include "render/gui/GuiElement.h"

#include "core/Log.h"
#include "core/math/Collapsed.h"
#include "render/Model.h"
#include "scene/Scene.h"

namespace Zorvik {

namespace {

constexpr Observable::Priority PARENT_PRIORITY = 1;

/// What the element's scale does to its children's offsets across and down.
Vector2 planeScale(const GuiElement& element) {
    // The GUI lies in the plane of x and z. A collapsed element counts as unscaled, so callers can
    // divide by the result without meeting its 0.
    const Vector3& scale = element.get_scale();
    return isCollapsed(element.get_xForm()) ? Vector2(1.0f, 1.0f) : Vector2(scale.x, scale.z);
}

} // namespace

GuiElement::GuiElement() : Object(OT_GUI) {}

GuiElement::GuiElement(float width, float height) : Object(OT_GUI), width(width), height(height) {}

// The copy starts without a parent, children or applied inset, whatever the other one has.
GuiElement::GuiElement(const GuiElement& other)
    : Object(OT_GUI), width(other.width), height(other.height), margin(other.margin), padding(other.padding),
      hAlign(other.hAlign), vAlign(other.vAlign) {}

GuiElement::~GuiElement() {
    // Each call takes the child out of the list through `detach`, which is what ends the loop.
    while (!children.isEmpty())
        children.last()->setParent(nullptr);
    detach();
}

// Aligns first, so observers are told of the final position.
void GuiElement::notify(UpdateType change) {
    if (canMeasureParent())
        updateLayout();
    Object::notify(change);
}

// Accepts the current transform as it is and records it, without aligning the element again.
void GuiElement::notifyOthers(const zObserver* except, UpdateType change) {
    if (canMeasureParent())
        layoutXform = get_xForm().relativeTo(parent->get_xForm());
    Object::notifyOthers(except, change);
}

void GuiElement::setParent(GuiElement* newParent) {
    // A null parent passes this test, because nothing is an ancestor of null, and so just detaches
    // the element.
    if (newParent == this || isAncestorOf(newParent)) {
        logWarning("GuiElement: An element can't be its own parent or ancestor. Call ignored");
        return;
    }
    detach();
    if (newParent)
        attachTo(*newParent);
    notify(UPDATE_ALL);
}

void GuiElement::set_hAlign(zGuiHAlignment alignment) {
    hAlign = alignment;
    notify(UPDATE_ALL);
}

void GuiElement::set_vAlign(zGuiVAlignment alignment) {
    vAlign = alignment;
    notify(UPDATE_ALL);
}

void GuiElement::set_margin(const Vector2& value) {
    margin = value;
    notify(UPDATE_ALL);
}

void GuiElement::set_padding(const Vector2& value) {
    padding = value;
    notify(UPDATE_ALL);
}

void GuiElement::addQuad(Mesh& mesh, const Rect& area, const Rect& texture) {
    // Indices count from the vertices already there, so a mesh can take several quads. The second
    // one starts at 4 and gets 4, 5, 6, 4, 6, 7.
    const uint32_t first = mesh.positions.count();
    for (const uint32_t corner : {0, 1, 2, 0, 2, 3})
        mesh.indices.add(first + corner);

    // The member pointers pick `min` or `max` for each axis, so that position and texture
    // coordinate come from the same corner. The calls below must go round the rectangle in this
    // order to suit the indices.
    const auto addCorner = [&](Vector2 Rect::*across, Vector2 Rect::*up) {
        mesh.positions.add({(area.*across).x, 0.0f, (area.*up).y});
        mesh.texCoords.add({(texture.*across).x, (texture.*up).y});
        mesh.normals.add({0.0f, -1.0f, 0.0f});
    };
    addCorner(&Rect::min, &Rect::min);
    addCorner(&Rect::max, &Rect::min);
    addCorner(&Rect::max, &Rect::max);
    addCorner(&Rect::min, &Rect::max);
}

void GuiElement::replaceModel(Model& newModel) {
    newModel.visible = !hidden;
    set_model(&newModel);
}

void GuiElement::onSceneChanged() {
    for (uint32_t i = 0; i < children.count();) {
        // A child that only its scene held ends when it is left without one, and drops out of the list.
        const uint32_t count = children.count();
        children[i]->setScene(get_scene());
        // When a child has dropped out, the next one has moved into its place, so the index stays.
        // If A leaves A, B, C, then B is now at 0.
        if (children.count() >= count)
            ++i;
    }
}

bool GuiElement::isAncestorOf(const GuiElement* element) const {
    while (element && element->parent != this)
        element = element->parent;
    return element != nullptr;
}

void GuiElement::attachTo(GuiElement& newParent) {
    parent = &newParent;
    parent->addObserver<GuiElement>(this, PARENT_PRIORITY, &GuiElement::onParentUpdated);
    parent->children.add(this);
    // While attached, the inset is kept in the parent's units: 6 under a scale of 2 is stored as
    // 3, and `detach` turns it back into 6.
    appliedInset = appliedInset / planeScale(*parent);
    if (Scene* scene = parent->get_scene(); scene && !get_scene())
        scene->add(this);
}

void GuiElement::detach() {
    if (!parent)
        return;
    // All of this needs the old parent, so the pointer is cleared last.
    parent->removeObserver(this, Notification::Both);
    parent->children.removeIf([this](const GuiElement* child) { return child == this; });
    appliedInset = appliedInset * planeScale(*parent);
    layoutXform = Transform::IDENTITY;
    parent = nullptr;
}

void GuiElement::setHidden(bool value) {
    hidden = value;
    if (Model* shown = get_model())
        shown->visible = !hidden;
    for (GuiElement* child : children)
        child->setHidden(value);
}

/// A parent that pops up starts at a scale of 0.
bool GuiElement::canMeasureParent() const {
    // A transform can't be measured against a scale of 0. Until the parent grows, `layoutXform`
    // keeps its last value.
    return parent && !isCollapsed(parent->get_xForm());
}

void GuiElement::updateLayout() {
    const Vector2 inset = get_margin() + parent->get_padding();
    // An unaligned element moves only by what has changed. If 7 was applied at a scale of 1 and
    // margin and padding now make 10, it moves by 3, and a repeated call moves it by 0.
    const Vector2 insetChange = inset - appliedInset * planeScale(*parent);
    appliedInset = inset / planeScale(*parent);

    editXForm().setPosition(alignedX(get_position().x, inset.x, insetChange.x), get_position().y,
                            alignedZ(get_position().z, inset.y, insetChange.y));
    layoutXform = get_xForm().relativeTo(parent->get_xForm());
}

// With the parent at 100 and 200 wide, an own width of 50 and an inset of 10, `room` is 150. Left
// gives 110, right 240 and centre 175, which ignores the inset.
float GuiElement::alignedX(float ownX, float inset, float insetChange) const {
    const float left = parent->get_position().x;
    const float room = parent->get_width() - get_width();
    switch (hAlign) {
    case GHA_NONE: return ownX + insetChange;
    case GHA_LEFT: return left + inset;
    case GHA_RIGHT: return left + (room - inset);
    case GHA_CENTER: return left + room / 2.0f;
    }
    logWarning("Invalid Horizontal Alignment for this element");
    return ownX;
}

// Z grows upwards, so offsets down from the top are subtracted, the reverse of `alignedX`.
float GuiElement::alignedZ(float ownZ, float inset, float insetChange) const {
    const float top = parent->get_position().z;
    const float room = parent->get_height() - get_height();
    switch (vAlign) {
    case GVA_NONE: return ownZ - insetChange;
    case GVA_TOP: return top - inset;
    case GVA_BOTTOM: return top - (room - inset);
    case GVA_CENTER: return top - room / 2.0f;
    }
    return ownZ;
}

void GuiElement::onParentUpdated(const void* /*source*/, UpdateType change) {
    if (change == 0)
        return;
    editXForm() = parent->get_xForm() * layoutXform;
    // The base version is called so that the element follows its parent without being aligned
    // anew.
    Object::notify(UPDATE_ALL);
}

} // namespace Zorvik
