#pragma once

#include "render/Material.h"
#include "render/Projection.h"
#include "scene/Object.h"

namespace Zorvik {

class DebugInfo;

/// Looks along its local +Y. Its bounding volume is what it sees.
/// The orthographic calls take top before bottom, the reverse of `Projection`; scripts rely on both orders.
class Camera : public Object {
public:
    explicit Camera(const Projection& value);
    Camera(float fovy, float aspect, float zNear, float zFar);
    Camera(float left, float right, float top, float bottom, float zNear, float zFar);

    /// The copy shares the debug info, and has no look-up material.
    Camera(const Camera& other);

    [[nodiscard]] Object* clone() const override;
    void notify(UpdateType change) override;

    void setPerspective(float fovy, float aspect, float zNear, float zFar);
    void setOrthogonal(float left, float right, float top, float bottom, float zNear, float zFar);
    void setProjection(const Projection& value);
    [[nodiscard]] const Projection& getProjection() const { return projection; }

    void enable() { enabled = true; }
    void disable() { enabled = false; }
    [[nodiscard]] bool isEnabled() const { return enabled; }

    /// Grades the picture with a strip N pixels wide and N * N high. Any other size is logged and installed anyway.
    void setLUTTexture(Texture* strip);
    [[nodiscard]] Material* getLUTMaterial() const { return lutMaterial.get(); }

    SharedPtr<DebugInfo> debugInfoRef; ///< What it draws over the scene, if anything.

private:
    /// Whatever model a camera is given, its volume stays what it sees.
    void buildBoundingVolume() override {}

    bool enabled = true;
    Projection projection;
    SharedPtr<Material> lutMaterial;
};

} // namespace Zorvik
