#include "render/gui/Panel.h"

#include "render/Model.h"

namespace Zorvik {

Panel::Panel() : Panel(0.0f, 0.0f) {}

Panel::Panel(float width, float height) : GuiElement(width, height) {
    buildMesh();
}

Panel::Panel(const Panel& other) : GuiElement(other) {
    buildMesh();
}

void Panel::resize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
    buildMesh();
    notify(UPDATE_ALL);
}

void Panel::buildMesh() {
    const auto mesh = makeShared<Mesh>();
    addQuad(*mesh, {{0.0f, -height}, {width, 0.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});

    const SharedPtr<Model> quad = Model::createQuad();
    quad->surfaces[0]->setMesh(mesh);
    replaceModel(*quad);
}

} // namespace Zorvik
