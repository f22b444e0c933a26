#pragma once

#include "render/gui/GuiElement.h"

namespace Zorvik {

/// A GUI element that shows its rectangle: lit, opaque and white until its model's material is changed.
class Panel : public GuiElement {
public:
    Panel();
    Panel(float width, float height);
    Panel(const Panel& other);

    /// Makes a new model, so the material is the default one again.
    void resize(float newWidth, float newHeight);

private:
    void buildMesh();
};

} // namespace Zorvik
