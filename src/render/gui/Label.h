#pragma once

#include "render/gui/GuiElement.h"

namespace Zorvik {

class BitmapFont;

/// A GUI element that shows unlit text, one unit to a pixel of the font, and is as large as that text.
/// Each byte is a character. Tabs and line feeds work; a blank is as wide as the font's average glyph.
class Label : public GuiElement {
public:
    Label(BitmapFont* font, const String& text);

    /// The copy has no model until its text or font is set.
    Label(const Label& other);

    ~Label() override;

    /// Both make a new model, so the materials are the default ones again. Without a font, model and size stay.
    void set_text(const String& newText);
    void set_font(BitmapFont* newFont);
    [[nodiscard]] const String& get_text() const { return text; }
    [[nodiscard]] BitmapFont* get_font() const;

    /// Moves the text left by half the label's width, at every call. Text that has been drawn doesn't move any more.
    void centerMesh();

private:
    class Typesetter;

    void layoutText();

    String text;
    SharedPtr<BitmapFont> font;
};

} // namespace Zorvik
