#include "../include/Test.as"

int ended = 0;

/// Tells when the element that holds it has gone.
class Witness : iRefObj {
    ~Witness() { ++ended; }
}

void watch(Object@ object) {
    @object.userRef = Witness();
}

void layOut(BitmapFont@ font) {
    Panel panel(400, 300);
    panel.padding = Vector2(10, 20);
    Label label(font, "Score");
    watch(panel);
    watch(label);

    panel.addChild(label);
    panel.addChild(null);
    label.hAlign = GHA_RIGHT;
    label.vAlign = GVA_BOTTOM;
    label.margin = Vector2(2, 3);
    label.text = "Score: 100";
    check(label.hAlign == GHA_RIGHT && label.vAlign == GVA_BOTTOM, "alignment");
    check(label.width > 60 && label.height > 10, "the text has a size");
    checkNear(label.position, Vector3(388 - label.width, 0, label.height - 277), "position");

    panel.hide();
    check(label.isHidden(), "hidden with its parent");
    label.setParent(null);
    panel.show();
    check(label.isHidden() && !panel.isHidden(), "shown alone");
    label.setParent(panel);

    Label@ copy = Label(label);
    checkEqual(copy.text, "Score: 100", "copied text");
    check(copy.font is font && copy.model is null, "a copy has the font and no model");
    @copy.font = font;
    copy.centerMesh();
    check(copy.model !is null, "setting the font makes one");

    Panel@ twin = Panel(panel);
    twin.setScale(2, 5, 1);
    checkNear(Vector2(twin.width, twin.height), Vector2(800, 1500), "copied size");
    checkNear(twin.padding, Vector2(20, 40), "copied padding");
    twin.resize(1, 2);
    checkNear(twin.height, 10, "new height");

    GuiElement@ element = panel;
    Entity@ entity = label;
    check(cast<Panel>(element) is panel && cast<Label>(element) is null, "casts from GuiElement");
    check(cast<Label>(entity) is label && cast<GuiElement>(entity).objectType == OT_GUI, "casts from Entity");
}

void test() {
    ResourcePool pool;
    layOut(pool.getBitmapFont("../../Assets/Fonts/Sans14.fnt"));
    checkEqual(ended, 2, "elements that ended with their last handle");

    check(Label(null, "no font").model is null, "a label without a font");
    checkNear(Panel().width, 0, "an empty panel");
}
