#include "render/gui/Label.h"

#include "render/Model.h"
#include "scene/resources/BitmapFont.h"
#include "scene/resources/FreeImageBitmap.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

/// Turns characters into quads, which it keeps apart by font page.
class Label::Typesetter {
public:
    Typesetter(const BitmapFont& font, float lineStart) : font(font), lineStart(lineStart), pen(lineStart, 0.0f) {}

    void write(uint8_t code) {
        if (code == '\t')
            advanceToTabStop();
        else if (code == '\n')
            pen = {lineStart, pen.y - static_cast<float>(font.common.lineHeight)};
        else if (const BMFChar* glyph = code == ' ' ? nullptr : font.chars.get(code))
            writeGlyph(*glyph);
        else
            pen.x += static_cast<float>(font.averageWidth);
    }

    /// Of a rectangle that holds the glyphs and the origin.
    [[nodiscard]] Vector2 getSize() const { return bounds.max - bounds.min; }

    /// One surface for each page that is used, all over one mesh.
    [[nodiscard]] SharedPtr<Model> buildModel() {
        auto model = makeShared<Model>();
        const auto mesh = makeShared<Mesh>();
        quadsByPage.sort();
        for (const auto& [page, quads] : quadsByPage) {
            const auto surface = makeShared<Surface>();
            surface->mesh = mesh;
            surface->firstIndex = mesh->indices.count();
            surface->indexCount = quads->indices.count();
            surface->firstVertex = mesh->positions.count();
            mesh->append(*quads);
            surface->lastVertex = mesh->positions.count() - 1;
            surface->setMaterial(materialOf(font.pages[page]));
            model->surfaces.add(surface);
        }
        return model;
    }

private:
    void advanceToTabStop() {
        const auto tabWidth = static_cast<float>(font.tabWidth);
        if (tabWidth > 0.0f)
            pen.x += tabWidth - std::fmod(std::trunc(pen.x), tabWidth);
    }

    void writeGlyph(const BMFChar& glyph) {
        pen.x += kerningBefore(glyph);
        if (glyph.page < font.pages.count() && font.pages[glyph.page])
            addGlyphQuad(glyph, *font.pages[glyph.page]);
        pen.x += glyph.xadvance;
        previous = &glyph;
    }

    [[nodiscard]] float kerningBefore(const BMFChar& glyph) const {
        const Map<uint32_t, int32_t>* amounts = previous ? font.kerning.get(glyph.id) : nullptr;
        const int32_t* amount = amounts ? amounts->get(previous->id) : nullptr;
        return amount ? static_cast<float>(*amount) : 0.0f;
    }

    void addGlyphQuad(const BMFChar& glyph, const Texture& page) {
        const Vector2 corner = pen + Vector2(glyph.xoffset, static_cast<float>(-glyph.yoffset - glyph.height));
        const Rect area{corner, corner + Vector2(glyph.width, glyph.height)};
        bounds = {{std::min(bounds.min.x, area.min.x), std::min(bounds.min.y, area.min.y)},
                  {std::max(bounds.max.x, area.max.x), std::max(bounds.max.y, area.max.y)}};

        SharedPtr<Mesh>& quads = quadsByPage[glyph.page];
        if (!quads)
            quads = makeShared<Mesh>();
        addQuad(*quads, area, textureAreaOf(glyph, page));
    }

    [[nodiscard]] static Rect textureAreaOf(const BMFChar& glyph, const Texture& page) {
        if (page.getBitmapWidth() == 0 || page.getBitmapHeight() == 0)
            return {};
        // The bitmap is larger than the image once it has been padded, at its top and right.
        const Vector2 size(static_cast<float>(page.getBitmapWidth()), static_cast<float>(page.getBitmapHeight()));
        const Vector2 corner(glyph.x, static_cast<float>(page.getImageHeight()) - float(glyph.y + glyph.height));
        return {corner / size, (corner + Vector2(glyph.width, glyph.height)) / size};
    }

    [[nodiscard]] static SharedPtr<Material> materialOf(const SharedPtr<Texture>& page) {
        auto material = makeShared<Material>(MT_TRANSPARENT);
        material->set_mode(DM_EMISSIVE);
        material->addTexture({Transform::IDENTITY, page});
        return material;
    }

    const BitmapFont& font;
    float lineStart;
    Vector2 pen; ///< Runs along the top of the line.
    Rect bounds;
    const BMFChar* previous = nullptr; ///< Blanks and line ends don't reset it, so pairs are kerned across them.
    Map<uint32_t, SharedPtr<Mesh>> quadsByPage;
};

Label::Label(BitmapFont* font, const String& text) : text(text), font(font) {
    layoutText();
}

Label::Label(const Label& other) : GuiElement(other), text(other.text), font(other.font) {}

Label::~Label() = default;

void Label::set_text(const String& newText) {
    text = newText;
    layoutText();
}

void Label::set_font(BitmapFont* newFont) {
    font = newFont;
    layoutText();
}

BitmapFont* Label::get_font() const {
    return font.get();
}

void Label::centerMesh() {
    if (!get_model())
        return;

    Array<const Mesh*> moved;
    for (const SharedPtr<Surface>& surface : get_model()->surfaces) {
        if (!surface->mesh || moved.contains(surface->mesh.get()))
            continue;
        moved.add(surface->mesh.get());
        for (Vector3& position : surface->mesh->positions)
            position.x -= width / 2.0f;
    }
    buildBoundingVolume();
}

void Label::layoutText() {
    if (!font)
        return;

    Typesetter typesetter(*font, padding.x);
    for (const char character : std::string_view(text))
        typesetter.write(static_cast<uint8_t>(character));

    width = typesetter.getSize().x;
    height = typesetter.getSize().y;
    replaceModel(*typesetter.buildModel());
    notify(UPDATE_ALL);
}

} // namespace Zorvik
