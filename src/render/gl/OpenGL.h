#pragma once

#include <GL/glew.h>

namespace Zorvik {

/// Logs the errors that OpenGL has gathered since the last call. They keep, so once a pass is enough.
void checkGLError();

} // namespace Zorvik
