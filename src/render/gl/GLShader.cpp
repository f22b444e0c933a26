/*
 * Compiles shader files, links them into programs and feeds each program the uniforms that it
 * names. A `GLShader` keeps a non-zero name only if its file was read and compiled, and a
 * `GLShaderSet` attaches just those before it links. After a successful link it lists the active
 * uniforms whose names match a data source. `applyUniforms` then walks that list and skips
 * non-matrix values equal to the last ones sent, which works because GL keeps uniform values in
 * the program.
 */
#include "render/gl/GLShader.h"

#include "core/Blob.h"
#include "core/Path.h"
#include "render/gl/OpenGL.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

namespace Zorvik {

namespace {

using GetParameter = void (*)(GLuint, GLenum, GLint*);
using GetInfoLog = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);

// The value starts at 0, so a query that GL rejects reads as a failed status or a count of
// nothing.
GLint parameterOf(GLuint object, GetParameter get, GLenum name) {
    GLint value = 0;
    get(object, name, &value);
    return value;
}

// GL's reported length counts the terminating null, but the length written back doesn't. For a log
// of "bad" the buffer gets 4 characters, `length` becomes 3, and the resize drops the null.
std::string infoLogOf(GLuint object, GetParameter getParameter, GetInfoLog getLog) {
    std::string text(static_cast<size_t>(parameterOf(object, getParameter, GL_INFO_LOG_LENGTH)), '\0');
    GLsizei length = 0;
    getLog(object, static_cast<GLsizei>(text.size()), &length, text.data());
    text.resize(static_cast<size_t>(length));
    return text;
}

void send(GLint location, const Vector3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

void send(GLint location, const Vector4& v) {
    glUniform4f(location, v.x, v.y, v.z, v.w);
}

void send(GLint location, float value) {
    glUniform1f(location, value);
}

void send(GLint location, uint32_t value) {
    glUniform1ui(location, value);
}

// Visits the variant in a `UniVar`. An empty value sends nothing, and a matrix takes its own
// overload in preference to the template, so it is never stored in `received`.
struct UniformSender {
    void operator()(std::monostate) const {}

    /// Matrices change with nearly every draw, so comparing them would be wasted.
    void operator()(const Matrix4x4& matrix) const { glUniformMatrix4fv(location, 1, GL_FALSE, matrix.data()); }

    template <class T>
    void operator()(const T& value) const {
        if (received.equals(value))
            return;
        send(location, value);
        received.set(value);
    }

    GLint location;
    UniVar& received;
};

} // namespace

GLShader::GLShader(const Shader& source, uint32_t glType) {
    const char* path = source.getName().c_str();
    AssetStream file(source.getName());
    if (!file) {
        // Read before anything is printed, since stream output may change `errno`.
        const char* reason = std::strerror(errno);
        std::cerr << "GLShader: couldn't open file: " << path << '\n' << reason << '\n';
        return;
    }

    const Blob code(source.getName(), file);
    const auto* text = code.getData() ? reinterpret_cast<const GLchar*>(code.getData()) : "";
    // Given explicitly, so GL doesn't search the file's bytes for a terminating null.
    const auto length = static_cast<GLint>(code.getSize());
    shader = glCreateShader(glType);
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    if (parameterOf(shader, glGetShaderiv, GL_COMPILE_STATUS) == GL_TRUE)
        return;

    std::cerr << "Error in shader file: " << path << '\n'
              << infoLogOf(shader, glGetShaderiv, glGetShaderInfoLog) << '\n';
    // The exchange leaves 0 behind, which `getName` reports as failure and the destructor can pass
    // on, as GL ignores deletion of 0.
    glDeleteShader(std::exchange(shader, 0));
}

GLShader::~GLShader() {
    glDeleteShader(shader);
}

GLShaderSet::GLShaderSet(const ShaderSet& source) : program(glCreateProgram()) {
    if (program == 0)
        return;
    // Shaders that have no handle or failed to compile are left out, and the link decides whether
    // the rest is enough.
    for (const SharedPtr<Shader>& shader : source.shaders)
        if (const auto* compiled = shader->gpuHandle.get<GLShader>(); compiled && compiled->getName() != 0)
            glAttachShader(program, compiled->getName());

    glLinkProgram(program);
    if (parameterOf(program, glGetProgramiv, GL_LINK_STATUS) == GL_TRUE) {
        findUniforms();
        return;
    }
    std::cerr << "Error in shader program: \n" << infoLogOf(program, glGetProgramiv, glGetProgramInfoLog) << '\n';
    glDeleteProgram(std::exchange(program, 0));
}

GLShaderSet::~GLShaderSet() {
    glDeleteProgram(program);
}

// Runs only after a successful link, because that is when GL settles the active uniforms and their
// locations.
void GLShaderSet::findUniforms() {
    const auto count = static_cast<GLuint>(parameterOf(program, glGetProgramiv, GL_ACTIVE_UNIFORMS));
    const GLint maxLength = parameterOf(program, glGetProgramiv, GL_ACTIVE_UNIFORM_MAX_LENGTH);
    std::string name(static_cast<size_t>(maxLength), '\0');
    for (GLuint index = 0; index < count; ++index) {
        // The buffer is reused, so a short name is followed by the remains of a longer one.
        // Reading it through `c_str()` stops at the null that GL writes.
        glGetActiveUniformName(program, index, maxLength, nullptr, name.data());
        if (const zDataSource source = findDataSource(name.c_str()); source != zNoDataSource)
            uniforms.add({source, glGetUniformLocation(program, name.c_str()), {}});
    }
}

void GLShaderSet::use() const {
    glUseProgram(program);
}

// Each uniform's source is its index into `values`. Where that entry is empty, the program keeps
// what it had.
void GLShaderSet::applyUniforms(const UniformValues& values) {
    for (Uniform& uniform : uniforms)
        std::visit(UniformSender{uniform.location, uniform.received}, values[uniform.source].get());
}

} // namespace Zorvik
