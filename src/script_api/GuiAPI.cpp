/*
 * Gives scripts the GUI elements: a common base and the labels and panels built on it. One
 * template registers the shared members for whichever class it is given and returns the wrapper,
 * so that each concrete type can chain its own factories and methods onto it. The types and
 * alignment enums must be declared first, since the member declarations name them.
 */
#include "script_api/GuiAPI.h"

#include "render/gui/Label.h"
#include "render/gui/Panel.h"
#include "scene/resources/BitmapFont.h"
#include "script_api/EntityMembers.h"

namespace Zorvik {

namespace {

// Does the work of setParent from the other side. A null child is ignored, so the parent stays as
// it was.
void addChild(GuiElement& parent, GuiElement* child) {
    if (child)
        child->setParent(&parent);
}

// The cast to GuiElement is left to the callers, because this also runs for GuiElement itself.
template <class T>
ScriptClass<T> registerGuiElementMembers(asIScriptEngine& engine, const char* name) {
    ScriptClass<T> type(engine, name);
    type.method("void setParent(GuiElement@ guiElement)", &GuiElement::setParent)
        .method("void addChild(GuiElement@ guiElement)", &addChild);
    // Brings the reference counting with it, so the callers must not add it again.
    registerObjectMembers(type);
    type.method("void set_hAlign(zGuiHAlignment alignment)", &GuiElement::set_hAlign)
        .method("zGuiHAlignment get_hAlign()", &GuiElement::get_hAlign)
        .method("void set_vAlign(zGuiVAlignment alignment)", &GuiElement::set_vAlign)
        .method("zGuiVAlignment get_vAlign()", &GuiElement::get_vAlign)
        .method("bool isHidden()", &GuiElement::isHidden)
        .method("void hide()", &GuiElement::hide)
        .method("void show()", &GuiElement::show)
        .method("void set_padding(const Vector2& in xzpadding )", &GuiElement::set_padding)
        .method("Vector2 get_padding()", &GuiElement::get_padding)
        .method("void set_margin(const Vector2& in xymargin )", &GuiElement::set_margin)
        .method("Vector2 get_margin()", &GuiElement::get_margin);
    registerObjectCasts(type);
    type.method("zFloat get_width()", &GuiElement::get_width).method("zFloat get_height()", &GuiElement::get_height);
    // Returned by value, which lets the callers go on chaining without a named variable.
    return type;
}

} // namespace

void declareGuiTypes(asIScriptEngine& engine) {
    // Only names are made here, so their order is free.
    for (const char* name : {"Label", "Panel", "GuiElement"})
        declareReferenceType(engine, name);
    declareEnum(engine, "zGuiHAlignment",
                {{"GHA_LEFT", GHA_LEFT}, {"GHA_RIGHT", GHA_RIGHT}, {"GHA_CENTER", GHA_CENTER}});
    declareEnum(engine, "zGuiVAlignment",
                {{"GVA_TOP", GVA_TOP}, {"GVA_BOTTOM", GVA_BOTTOM}, {"GVA_CENTER", GVA_CENTER}});
}

void registerGuiAPI(asIScriptEngine& engine) {
    // Gets no factory here, unlike the two types below.
    registerGuiElementMembers<GuiElement>(engine, "GuiElement");

    // A label is made either as a copy of another or from a font and a text. The template
    // arguments of factory list the C++ constructor parameters and must match the script
    // declaration in number and order.
    registerGuiElementMembers<Label>(engine, "Label")
        .derivesFrom<GuiElement>("GuiElement")
        .factory<const Label&>("Label @f(const Label& in)")
        .factory<BitmapFont*, const String&>("Label @f(BitmapFont@ font, const String& in text)")
        .method("void centerMesh()", &Label::centerMesh)
        .method("void set_text(const String &in text)", &Label::set_text)
        .method("String@ get_text()", &Label::get_text)
        .method("void set_font(BitmapFont@ font)", &Label::set_font)
        .method("BitmapFont@+ get_font()", &Label::get_font);

    // The empty argument list selects the default constructor, so scripts can create a panel first
    // and call resize later.
    registerGuiElementMembers<Panel>(engine, "Panel")
        .derivesFrom<GuiElement>("GuiElement")
        .factory<>("Panel @f()")
        .factory<const Panel&>("Panel @f(const Panel& in)")
        .factory<float, float>("Panel @f(zFloat width, zFloat height)")
        .method("void resize(zFloat width, zFloat height)", &Panel::resize);
}

} // namespace Zorvik
