#pragma once

#include "core/Array.h"
#include "core/math/Vector2.h"
#include "scene/Object.h"

namespace Zorvik {

class Mesh;

/// Scripts have no name for `GHA_NONE` or `GVA_NONE`.
enum zGuiHAlignment : uint32_t { GHA_NONE = 0, GHA_LEFT = 1, GHA_RIGHT = 2, GHA_CENTER = 3 };
enum zGuiVAlignment : uint32_t { GVA_NONE = 0, GVA_TOP = 1, GVA_BOTTOM = 2, GVA_CENTER = 3 };

/// A rectangle in the X-Z plane that faces -Y, and is drawn like any other object. Its origin is its top left corner,
/// so it reaches to +X and -Z. All measures are in world units.
///
/// An element aligns itself in its parent whenever it changes. When the parent changes, the element only follows: a
/// new size or padding of the parent counts from the element's next change on. The tree holds no references.
class GuiElement : public Object, public zObserver {
public:
    GuiElement();
    GuiElement(float width, float height);

    /// A shown root at the origin, without a model, that has the other's size, margin, padding and alignment.
    GuiElement(const GuiElement& other);

    /// The children become roots.
    ~GuiElement() override;

    void notify(UpdateType change) override;

    /// A move that is reported in this way, as an animator's is, isn't aligned. The element keeps it in its parent.
    void notifyOthers(const zObserver* except, UpdateType change) override;

    /// An element that is in no scene enters its new parent's. Null makes it a root. The element itself and its
    /// descendants are refused with a warning.
    void setParent(GuiElement* newParent);
    [[nodiscard]] GuiElement* getParent() const { return parent; }
    [[nodiscard]] const Array<GuiElement*>& getChildren() const { return children; }

    /// Both apply to the descendants of this moment as well.
    void hide() { setHidden(true); }
    void show() { setHidden(false); }
    [[nodiscard]] bool isHidden() const { return hidden; }

    void set_hAlign(zGuiHAlignment alignment);
    void set_vAlign(zGuiVAlignment alignment);
    [[nodiscard]] zGuiHAlignment get_hAlign() const { return hAlign; }
    [[nodiscard]] zGuiVAlignment get_vAlign() const { return vAlign; }

    /// The margin keeps this element from its parent's edges, and the padding keeps the children from this one's.
    /// An element without alignment is moved right and down by them. A centred one ignores them.
    void set_margin(const Vector2& value);
    void set_padding(const Vector2& value);

    /// These are scaled. The height takes the y scale although it lies along Z, and all the others take the x scale.
    [[nodiscard]] Vector2 get_margin() const { return margin * get_scale().x; }
    [[nodiscard]] Vector2 get_padding() const { return padding * get_scale().x; }
    [[nodiscard]] float get_width() const { return width * get_scale().x; }
    [[nodiscard]] float get_height() const { return height * get_scale().y; }

protected:
    /// A rectangle whose y runs upward, along Z.
    struct Rect {
        Vector2 min;
        Vector2 max;
    };

    /// Adds a quad that covers `area` and shows `texture`, in texture coordinates.
    static void addQuad(Mesh& mesh, const Rect& area, const Rect& texture);

    /// Like `set_model`, but a hidden element stays hidden.
    void replaceModel(Model& newModel);

    /// The children come along. They stay behind when the element is merely removed from its scene.
    void onSceneChanged() override;

    // Unscaled.
    float width = 0.0f;
    float height = 0.0f;
    Vector2 margin;
    Vector2 padding;

private:
    [[nodiscard]] bool isAncestorOf(const GuiElement* element) const;
    void attachTo(GuiElement& newParent);
    void detach();
    void setHidden(bool value);

    [[nodiscard]] bool canMeasureParent() const;
    void updateLayout();
    [[nodiscard]] float alignedX(float ownX, float inset, float insetChange) const;
    [[nodiscard]] float alignedZ(float ownZ, float inset, float insetChange) const;
    void onParentUpdated(const void* source, UpdateType change);

    Transform layoutXform; ///< Relative to the parent.

    /// The margin and padding that the position already holds. It is in the parent's units, so that it grows with the
    /// parent as the position does.
    Vector2 appliedInset;

    bool hidden = false;
    zGuiHAlignment hAlign = GHA_NONE;
    zGuiVAlignment vAlign = GVA_NONE;
    GuiElement* parent = nullptr;
    Array<GuiElement*> children; ///< In the order of their attachment.
};

} // namespace Zorvik
