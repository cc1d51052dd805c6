/*
 * Draws a prepared FrameData with OpenGL 3.3: the shadow map first, then the views, then the
 * interface, into an offscreen target that Present copies to the window and ReadPixels reads back.
 * MakeGLBackend runs Init, which has to succeed before Render. GPU copies of meshes and textures
 * are made when first drawn, kept by resource id and refilled when the version changes; programs
 * are kept by name and variant. Stamps in each program spare repeated uniform uploads. The GL
 * context must be current throughout, destruction included.
 */
#include "platform/render/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/log/log.h"
#include "platform/render/gpu_resource.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "knifeline_source_dir.h"

namespace platform {
namespace {

// Material textures take units from 0 upwards in SetMaterialUniforms, so a shader with up to seven
// of them (units 0 to 6) leaves this one to the shadow map.
constexpr int kShadowUnit = 7;
// A matrix attribute fills four locations, here 6 to 9, one per column; 0 to 5 hold the vertex
// data set up in MeshBuffers.
constexpr GLuint kInstanceAttrib = 6;

// The number goes into the program key, so one shader has a separate program for each variant. The
// two skinned variants are compiled with SKINNED defined.
enum class Variant { Mesh, Skinned, Shadow, ShadowSkinned, Sky, Interface };

// Interleaved static vertex: position, normal, uv, colour, bones, weights.
struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
  // Whole numbers that reach the shader unconverted; MeshBuffers caps them at 63.
  std::uint16_t bones[4];
  float weights[4];
};

// version is the Mesh version the buffers were filled from; a zero vao means nothing has been
// created yet.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::uint32_t version = 0;
};

struct GpuTexture {
  GLuint id = 0;
  std::uint32_t version = 0;
};

// Uniform values stay in a GL program between draws, so the stamps record what this one last
// received. Zero stands for nothing loaded, as the backend raises its counters before using them.
// An id of 0 marks a failed build.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;
  std::uint64_t frameStamp = 0;  // frame uniforms set for this frame
  std::uint64_t viewStamp = 0;   // view uniforms set for this view
  std::uint64_t materialId = 0;  // material whose values are loaded
  std::uint32_t materialVersion = 0;

  // Gives -1 for a uniform the linked program does not use. The callers test for it, so the same
  // setters serve programs with different uniforms.
  GLint Find(const std::string& name) const {
    auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
  }
};

// An empty result does not by itself mean failure, because an empty file gives the same; the
// caller has to look at error.
std::string ReadShaderFile(const std::string& name, std::string* error) {
  const std::string path = std::string(KNIFELINE_SOURCE_DIR) + "/assets/shaders/" + name;
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "missing shader file " + path;
    return {};
  }
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns 0 on failure, with the driver's log, cut to fit the buffer, in error. The failed shader
// object is deleted here, so the caller owns only a non-zero result.
GLuint Compile(GLenum type, const std::string& source, const std::string& label, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[4096];
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    if (error) *error = label + ": " + buffer;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

class GLBackend final : public RenderBackend {
 public:
  // size_ reads setup_, not the parameter that was moved from. This works because setup_ is
  // declared, and so initialised, before size_.
  explicit GLBackend(GLBackendSetup setup) : setup_(std::move(setup)), size_(setup_.drawableSize) {}
  ~GLBackend() override { Destroy(); }

  bool Init(std::string* error) {
    // epoxy reports major * 10 + minor, so version 3.3 is 33.
    if (epoxy_gl_version() < 33) {
      if (error) *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
      return false;
    }
    // Compile the shaders every frame needs now, so a broken one shows at once.
    for (const Shader& s : Shader::All()) {
      // The queue picks the vertex file that fits the shader. Skinned programs are left to the
      // first draw that needs them.
      const Variant v = s.queue == RenderQueue::Sky ? Variant::Sky
                        : s.queue == RenderQueue::Overlay ? Variant::Interface : Variant::Mesh;
      if (!GetProgram(s, v, error)) return false;
    }
    // Shadow programs do not depend on the shader passed in, so this one build serves all
    // unskinned casters.
    if (!GetProgram(Shader::Default(), Variant::Shadow, error)) return false;
    glGenBuffers(1, &instanceVbo_);
    // Generated geometry: position, uv, colour at locations 0, 2, 3 (as in mesh.vert).
    auto layout = [](GLuint vao, GLuint vbo, GLint positionSize, GLsizei stride, std::size_t uv, std::size_t color,
                     GLenum colorType) {
      glBindVertexArray(vao);
      glBindBuffer(GL_ARRAY_BUFFER, vbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uv));
      glEnableVertexAttribArray(3);
      // Byte colours are normalised, so 255 arrives as 1.0; float colours pass unchanged.
      glVertexAttribPointer(3, 4, colorType, colorType != GL_FLOAT, stride, reinterpret_cast<void*>(color));
    };
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &dynamicIbo_);
    layout(dynamicVao_, dynamicVbo_, 3, sizeof(DynamicVertex), offsetof(DynamicVertex, uv),
           offsetof(DynamicVertex, color), GL_UNSIGNED_BYTE);
    // layout leaves dynamicVao_ bound, and a vertex array object remembers its index buffer, so
    // this must come before another one is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    glGenVertexArrays(1, &interfaceVao_);
    glGenBuffers(1, &interfaceVbo_);
    layout(interfaceVao_, interfaceVbo_, 2, sizeof(InterfaceVertex), offsetof(InterfaceVertex, uv),
           offsetof(InterfaceVertex, color), GL_FLOAT);
    // The core profile rejects draws with no vertex array object bound; the sky has no vertex data
    // and draws with this empty one.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4; 0 means no multisampling.
    // CreateTargets reads the result, so this has to come first.
    samples_ = std::clamp(setup_.msaaSamples, 0, maxSamples);
    return CreateTargets(error);
  }

  const char* name() const override { return "GL"; }
  IVec2 drawableSize() const override { return size_; }

  // The window size is kept even when the drawable is unchanged, because the interface is scaled
  // by it. A drawable with no area is ignored and the old targets stay, since GL cannot complete a
  // framebuffer of zero size.
  void Resize(IVec2 logical, IVec2 drawable) override {
    logicalForInterface_ = logical;
    if (drawable == size_ || drawable.x <= 0 || drawable.y <= 0) return;
    size_ = drawable;
    DestroyTargets();
    std::string error;
    if (!CreateTargets(&error)) log::Error("GL: {}", error);
  }

  void Render(const FrameData& frame) override {
    // Makes each program load its frame uniforms again at its first use in this frame.
    ++frameStamp_;
    // Borrowed for the length of this call, so that DrawMesh can reach the skin matrices; it is
    // cleared at the end.
    frame_ = &frame;
        // GL objects of released meshes and textures are deleted here, where the context is
        // current, before anything new is uploaded.
        for (std::uint64_t id : GpuResource::TakeReleased()) FreeResource(id);

    // Per-frame buffers.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Room for one matrix is reserved even without instances, so the buffer never has zero size.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(1, frame.instances.size()) * sizeof(Mat4)),
                 frame.instances.empty() ? nullptr : frame.instances.data(), GL_STREAM_DRAW);
    // Needed for the index upload below, which goes to the index buffer of whichever vertex array
    // object is bound. With another one bound, its indices would be overwritten.
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicVertices.size() * sizeof(DynamicVertex)),
                 frame.dynamicVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicIndices.size() * sizeof(std::uint32_t)),
                 frame.dynamicIndices.data(), GL_STREAM_DRAW);
    glBindVertexArray(interfaceVao_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.interfaceVertices.size() * sizeof(InterfaceVertex)),
                 frame.interfaceVertices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);

    glEnable(GL_DEPTH_TEST);
    // Equal depths pass too, so a fragment at depth 1.0 still shows over a freshly cleared buffer.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // see mesh.h: fronts run clockwise in the engine's axes
    glDisable(GL_BLEND);

    // The views sample this map, so it is drawn before them. The pass changes the framebuffer,
    // viewport and scissor test, which are all set again below.
    if (frame.shadow.enabled) RenderShadows(frame);

    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msaaFbo_ : resolveFbo_);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, size_.x, size_.y);
    glScissor(0, 0, size_.x, size_.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear obeys the depth mask and the scissor box, so both are opened fully first; with the
    // mask off, old depths would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const ViewPass& view : frame.views) RenderView(frame, view);

    if (!frame.interfaceItems.empty()) RenderInterface(frame);
    // Blits are cut by the scissor test as well. Left on, the last item's clip box would limit
    // what is resolved.
    glDisable(GL_SCISSOR_TEST);

    // Only colour is resolved. Without multisampling the scene was already drawn into resolveFbo_,
    // using its own depth buffer.
    if (samples_ > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
      glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frame_ = nullptr;
  }

  // Without a swap callback nothing is shown, and the frame stays in resolveFbo_ for ReadPixels.
  void Present() override {
    if (!setup_.swapBuffers) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    setup_.swapBuffers();
  }

  // Reads the last rendered frame from resolveFbo_, which Present leaves unchanged, so the two can
  // be called in either order.
  ImageData ReadPixels(CaptureAlpha alpha) override {
    ImageData image;
    image.width = size_.x;
    image.height = size_.y;
    image.pixels.resize(static_cast<std::size_t>(size_.x) * size_.y * 4);
    std::vector<std::uint8_t> flipped(image.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; images keep the top row first.
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    // With three rows, image row 0 comes from read row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < size_.y; ++y)
      std::copy_n(&flipped[static_cast<std::size_t>(size_.y - 1 - y) * row], row, &image.pixels[static_cast<std::size_t>(y) * row]);
    if (alpha == CaptureAlpha::Opaque)
      for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // the screen is opaque
    else
      Unpremultiply(image);  // drawn over transparent black, colours carry their coverage
    return image;
  }

 private:
  // --- targets ------------------------------------------------------------------
  bool CreateTargets(std::string* error) {
    // Overwrites the stored names, so earlier targets must have gone through DestroyTargets or
    // they would leak. Only an incomplete single-sample target counts as failure.
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glGenRenderbuffers(1, &resolveDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      if (error) *error = "the colour target is incomplete";
      return false;
    }
    if (samples_ > 0) {
      glGenFramebuffers(1, &msaaFbo_);
      glGenRenderbuffers(1, &msaaColor_);
      glGenRenderbuffers(1, &msaaDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size_.x, size_.y);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size_.x, size_.y);
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
      // Render then draws straight into resolveFbo_. The zero also holds for later resizes, as
      // only Init sets the count from the request.
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) samples_ = 0;  // draw without
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }

  // GL ignores zero names, so this also works when no multisampled targets exist. Zeroing the
  // members turns a second call into a no-op.
  void DestroyTargets() {
    GLuint fbos[] = {resolveFbo_, msaaFbo_};
    GLuint rbs[] = {resolveColor_, resolveDepth_, msaaColor_, msaaDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    resolveFbo_ = msaaFbo_ = resolveColor_ = resolveDepth_ = msaaColor_ = msaaDepth_ = 0;
  }

  // The texture and framebuffer are created once, on the first frame with shadows; a changed size
  // only gives the texture new storage.
  void EnsureShadowMap(int size) {
    if (shadowTex_ && shadowSize_ == size) return;
    if (!shadowTex_) {
      glGenTextures(1, &shadowTex_);
      glGenFramebuffers(1, &shadowFbo_);
    }
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now compares a reference depth with the stored one and yields 1 where the reference
    // is less or equal, that is, where nothing nearer to the light was drawn. With linear
    // filtering, neighbouring results can be blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has no colour attachment, so drawing to and reading from colour are turned
    // off.
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // --- programs -------------------------------------------------------------------
  Program* GetProgram(const Shader& shader, Variant variant, std::string* error = nullptr) {
    // Finds or builds a program; null means it cannot be used, and the draw loops skip the item.
    // The pointer stays valid while the backend lives, because std::map does not move its entries
    // and none are removed.
    const bool depthOnly = variant == Variant::Shadow || variant == Variant::ShadowSkinned;
    // Both depth-only variants drop the shader's name, giving "shadow#2" and "shadow#3" whatever
    // material the caster has.
    const std::string key = (depthOnly ? std::string("shadow") : shader.name) + "#" + std::to_string(static_cast<int>(variant));
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.id ? &it->second : nullptr;
    // The entry is added before the build, so a failure stays recorded with id 0. Later calls then
    // return null at once instead of compiling and logging again for each draw, and they leave
    // error untouched.
    Program& program = programs_[key];
    std::string why;
    // GLSL wants #version ahead of all other code, so this text goes before the file's, and the
    // shader files cannot carry a version line of their own.
    std::string header = "#version 330 core\nprecision highp float;\nprecision highp int;\n";
    if (variant == Variant::Skinned || variant == Variant::ShadowSkinned) header += "#define SKINNED 1\n";
    std::string vertexFile = "mesh.vert", fragmentFile = shader.source + ".frag";
    bool withCommon = true;
    if (variant == Variant::Sky) vertexFile = "sky.vert", withCommon = false;
    if (variant == Variant::Interface) vertexFile = "interface.vert", withCommon = false;
    if (depthOnly) fragmentFile = "shadow.frag", withCommon = false;
    // From here why acts as the failure flag: each compile runs only while it is empty. If several
    // files are missing, the last message is the one kept.
    const std::string vs = ReadShaderFile(vertexFile, &why);
    const std::string fs = ReadShaderFile(fragmentFile, &why);
    const std::string common = withCommon ? ReadShaderFile("common.glsl", &why) : std::string();
    GLuint v = 0, f = 0;
    if (why.empty()) v = Compile(GL_VERTEX_SHADER, header + vs, vertexFile, &why);
    // common.glsl is joined to the fragment shader only, ahead of the file that may use it.
    if (why.empty()) f = Compile(GL_FRAGMENT_SHADER, header + common + fs, fragmentFile, &why);
    if (!why.empty()) {
      log::Error("GL shader {}: {}", key, why);
      if (error) *error = "shader " + key + ": " + why;
      if (v) glDeleteShader(v);
      return nullptr;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, v);
    glAttachShader(program.id, f);
    glLinkProgram(program.id);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buffer[4096];
      glGetProgramInfoLog(program.id, sizeof buffer, nullptr, buffer);
      log::Error("GL shader {}: link: {}", key, buffer);
      if (error) *error = "shader " + key + ": " + buffer;
      glDeleteProgram(program.id);
      program.id = 0;
      return nullptr;
    }
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char name[256];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
      std::string n = name;
      // GL lists an array by its first element, such as u_Skin[0]. Storing it as u_Skin lets
      // DrawMesh find it by the plain name.
      if (auto bracket = n.find('['); bracket != std::string::npos) n = n.substr(0, bracket);
      program.uniforms[n] = glGetUniformLocation(program.id, name);
    }
    return &program;
  }

  // The program must already be in use, because glUniform calls write to the current one; the same
  // holds for the view and material setters.
  void SetFrameUniforms(Program& p, const FrameData& frame) {
    if (p.frameStamp == frameStamp_) return;
    p.frameStamp = frameStamp_;
    // View and material values are loaded afresh after this, once in the new frame at the least.
    p.viewStamp = 0;
    p.materialId = 0;
    const FrameLighting& l = frame.lighting;
    auto v3 = [&](const char* n, const Vec3& v) { if (GLint loc = p.Find(n); loc >= 0) glUniform3f(loc, v.x, v.y, v.z); };
    auto f1 = [&](const char* n, float v) { if (GLint loc = p.Find(n); loc >= 0) glUniform1f(loc, v); };
    v3("u_LightDir", l.lightDirection);
    v3("u_LightColor", Vec3(l.lightColor));
    v3("u_AmbientSky", Vec3(l.ambientSky));
    v3("u_AmbientEquator", Vec3(l.ambientEquator));
    v3("u_AmbientGround", Vec3(l.ambientGround));
    v3("u_FogColor", Vec3(l.fogColor));
    f1("u_FogDensity", l.fogDensity);
    f1("u_Time", l.time);
    f1("u_ShadowsOn", frame.shadow.enabled ? 1.0f : 0.0f);
    f1("u_ShadowStrength", l.shadowStrength);
    f1("u_SoftShadows", l.softShadows ? 1.0f : 0.0f);
    // Scales the bias to a depth range two units long, as GL clip depth is: 0.05 over a range of
    // 100 gives 0.001. A range of zero gives no bias instead of a division by zero.
    f1("u_ShadowDepthBias", frame.shadow.depthRange > 0.0f ? l.shadowBias / frame.shadow.depthRange * 2.0f : 0.0f);
    // The offset follows the texel size: a normal bias of 2 with texels 0.05 wide gives 0.1.
    f1("u_ShadowNormalOffset", l.shadowNormalBias * frame.shadow.texelWorldSize);
    f1("u_ShadowTexel", 1.0f / static_cast<float>(std::max(1, frame.shadow.mapSize)));
    if (GLint loc = p.Find("u_ShadowMatrix"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &frame.shadow.viewProjection[0][0]);
    if (GLint loc = p.Find("u_ShadowMap"); loc >= 0) glUniform1i(loc, kShadowUnit);
    if (GLint loc = p.Find("u_ScreenSize"); loc >= 0) glUniform2f(loc, static_cast<float>(size_.x), static_cast<float>(size_.y));
  }

  // Each pass raises viewStamp_ first, so a program's first item in the pass loads these values
  // and its later items return early. The matrix is inverted only for programs that use the
  // inverse.
  void SetViewUniforms(Program& p, const Mat4& viewProjection, const Vec3& eye) {
    if (p.viewStamp == viewStamp_) return;
    p.viewStamp = viewStamp_;
    if (GLint loc = p.Find("u_ViewProjection"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &viewProjection[0][0]);
    if (GLint loc = p.Find("u_InverseViewProjection"); loc >= 0) {
      const Mat4 inverse = glm::inverse(viewProjection);
      glUniformMatrix4fv(loc, 1, GL_FALSE, &inverse[0][0]);
    }
    if (GLint loc = p.Find("u_CameraPos"); loc >= 0) glUniform3f(loc, eye.x, eye.y, eye.z);
  }

  void SetMaterialUniforms(Program& p, const Material& m, const Texture* overrideMain = nullptr) {
    if (!overrideMain && p.materialId == m.id() && p.materialVersion == m.version()) return;
    // An override skips the early return above and clears the stored id, so a later call without
    // one loads the material's own values again.
    p.materialId = overrideMain ? 0 : m.id();
    p.materialVersion = m.version();
    int unit = 0;
    for (const ShaderProperty& prop : m.shader().properties) {
      const GLint loc = p.Find(prop.name);
      // A property the program does not use takes no texture unit.
      if (loc < 0) continue;
      switch (prop.kind) {
        case PropertyKind::Color: {
          const Color c = m.GetColor(prop.name);
          glUniform4f(loc, c.r, c.g, c.b, c.a);
          break;
        }
        case PropertyKind::Float:
          glUniform1f(loc, m.GetFloat(prop.name));
          break;
        case PropertyKind::Texture: {
          std::shared_ptr<Texture> t = m.GetTexture(prop.name);
          const Texture* tex = overrideMain && prop.name == "_MainTex" ? overrideMain : t.get();
          // White leaves a colour multiplied by it unchanged, so it serves for a missing texture;
          // particle shaders get a soft spot as their main texture.
          if (!tex) tex = prop.name == "_MainTex" && m.shader().name.starts_with("Particles") ? Texture::SoftSpot().get()
                                                                                              : Texture::White().get();
          glActiveTexture(GL_TEXTURE0 + unit);
          glBindTexture(GL_TEXTURE_2D, TextureId(*tex));
          glUniform1i(loc, unit);
          ++unit;
          break;
        }
      }
    }
    // Binds go to the active unit, so unit 0 is restored for code that binds without choosing one.
    glActiveTexture(GL_TEXTURE0);
  }

  // --- resources -------------------------------------------------------------------
  GLuint TextureId(const Texture& t) {
    // A first lookup adds an empty entry, whose zero id leads to creation. A changed version
    // refills the same GL texture. On an upload the texture is left bound to the active unit.
    GpuTexture& g = textures_[t.resourceId()];
    if (g.id && g.version == t.version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.version = t.version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    const ImageData& image = t.image();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Images are stored top row first; GL's first row is v = 0, so flip on upload.
    std::vector<std::uint8_t> rows(image.pixels.size());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
      std::copy_n(&image.pixels[static_cast<std::size_t>(image.height - 1 - y) * row], row, &rows[static_cast<std::size_t>(y) * row]);
    // An image without pixels still gets 1 by 1 storage, with undefined contents, so the texture
    // is complete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(1, image.width), std::max(1, image.height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rows.empty() ? nullptr : rows.data());
    const bool point = t.filter == Texture::Filter::Point;
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    // Wrap and filter are applied only during an upload, so they follow the image's version.
    const GLint wrap = t.wrap == Texture::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
  }

  GpuMesh& MeshBuffers(const Mesh& m) {
    // Works like TextureId: create once, then refill the same buffers when the version differs.
    GpuMesh& g = meshes_[m.resourceId()];
    if (g.vao && g.version == m.version()) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.version = m.version();
    std::vector<GpuVertex> vertices(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      GpuVertex& v = vertices[i];
      const Vec3 p = m.vertices[i];
      // Lists shorter than the vertex list are filled out with defaults: an upward normal, zero
      // uv, white, and bone 0 at full weight.
      const Vec3 n = i < m.normals.size() ? m.normals[i] : kVec3Up;
      const Vec2 t = i < m.uv.size() ? m.uv[i] : Vec2(0.0f);
      // The packed value is split from its low byte up: 0x80FF0040 becomes 64, 0, 255, 128.
      const std::uint32_t c = PackColor(i < m.colors.size() ? m.colors[i] : Color(1.0f));
      v = GpuVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y},
                    {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16),
                     static_cast<std::uint8_t>(c >> 24)},
                    {0, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}};
      // Both bone lists must reach this vertex, or the default bone stays. A bone index of 70 is
      // lowered to 63.
      if (i < m.boneIndices.size() && i < m.boneWeights.size()) {
        for (int k = 0; k < 4; ++k) {
          v.bones[k] = std::min<std::uint16_t>(m.boneIndices[i][k], SkinnedLimit() - 1);
          v.weights[k] = m.boneWeights[i][k];
        }
      }
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(), GL_STATIC_DRAW);
    // Bound while g.vao is bound, so the vertex array object keeps it and DrawMesh needs to bind
    // only the vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint index, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, n, type, norm, sizeof(GpuVertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, position));
    attrib(1, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, normal));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv));
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, color));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, bones)));
    attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, weights));
    glBindVertexArray(0);
    return g;
  }

  static std::uint16_t SkinnedLimit() { return 64; }

  // The id does not tell what kind of resource it was, so both maps are searched. One that was
  // never drawn is in neither, and nothing happens.
  void FreeResource(std::uint64_t id) {
    if (auto it = meshes_.find(id); it != meshes_.end()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      meshes_.erase(it);
    }
    if (auto it = textures_.find(id); it != textures_.end()) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
    }
  }

  // --- drawing -------------------------------------------------------------------
  // Per-instance matrices from the frame's instance buffer, or one constant
  // identity matrix when `instanced` is false.
  void BindInstances(bool instanced, std::uint32_t first) {
    // The vertex array object to draw must be bound already, since the array settings made here
    // are stored in it.
    if (instanced) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kInstanceAttrib + c);
        // OpenGL 3.3 draws take no first instance, so the start goes into the pointer: first 2,
        // column 1 begins at 2 * 64 + 16 = 144 bytes.
        glVertexAttribPointer(kInstanceAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(first * sizeof(Mat4) + c * sizeof(Vec4)));
        // Moves on once per instance instead of once per vertex.
        glVertexAttribDivisor(kInstanceAttrib + c, 1);
      }
    } else {
      for (GLuint c = 0; c < 4; ++c) {
        glDisableVertexAttribArray(kInstanceAttrib + c);
        // The comparisons become 1 or 0, so column c has its 1 in row c. GL reads such a constant
        // only while the array is disabled, hence the call above.
        glVertexAttrib4f(kInstanceAttrib + c, c == 0, c == 1, c == 2, c == 3);
      }
    }
  }

  // first and count select skin matrices for a skinned mesh and instances for the others. The
  // item's mesh must not be null, the program must be in use, and frame_ must be set, as it is
  // during Render.
  void DrawMesh(const DrawItem& item, Program& p) {
    const Mesh& mesh = *item.mesh;
    const SubMesh sub = mesh.GetSubMesh(item.subMesh);
    if (sub.indexCount == 0) return;
    GpuMesh& g = MeshBuffers(mesh);
    glBindVertexArray(g.vao);
    // GL wants a byte offset into the index buffer: index 300 lies at byte 1200.
    const void* offset = reinterpret_cast<void*>(static_cast<std::size_t>(sub.indexStart) * sizeof(std::uint32_t));
    if (item.source == DrawItem::Source::SkinnedMesh) {
      BindInstances(false, 0);
      if (GLint loc = p.Find("u_Skin"); loc >= 0 && item.count > 0)
        glUniformMatrix4fv(loc, static_cast<GLsizei>(item.count), GL_FALSE, &frame_->skinMatrices[item.first][0][0]);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, offset);
    } else {
      BindInstances(true, item.first);
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, offset,
                              static_cast<GLsizei>(item.count));
    }
    glBindVertexArray(0);
  }

  void RenderShadows(const FrameData& frame) {
    EnsureShadowMap(frame.shadow.mapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // The clear has to reach the whole map, which a scissor box left from elsewhere would prevent.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more so on steep slopes, which reduces surfaces
    // shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    ++viewStamp_;
    for (const DrawItem& item : frame.shadow.casters) {
      const bool skinned = item.source == DrawItem::Source::SkinnedMesh;
      Program* p = GetProgram(Shader::Default(), skinned ? Variant::ShadowSkinned : Variant::Shadow);
      if (!p) continue;
      glUseProgram(p->id);
      SetFrameUniforms(*p, frame);
      // The shadow pass has no eye point, so a zero vector fills the parameter.
      SetViewUniforms(*p, frame.shadow.viewProjection, Vec3(0.0f));
      DrawMesh(item, *p);
    }
    // Left on, the offset would shift the depths of the views as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
  }

  void ApplyState(const Shader& s) {
    if (s.blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      // Alpha builds up as coverage whatever the colour blend: 0.5 drawn over 0.5 gives 0.5 + 0.5
      // * 0.5 = 0.75. ReadPixels relies on this when it divides colours by alpha.
      glBlendFuncSeparate(GL_SRC_ALPHA, s.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                          GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (s.cullBack) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }

  void RenderView(const FrameData& frame, const ViewPass& view) {
    ++viewStamp_;
    glViewport(view.viewportOrigin.x, view.viewportOrigin.y, view.viewportSize.x, view.viewportSize.y);
    // The viewport does not limit glClear, but the scissor box does; it keeps one view's clear
    // from wiping its neighbours.
    glScissor(view.viewportOrigin.x, view.viewportOrigin.y, view.viewportSize.x, view.viewportSize.y);
    GLbitfield clear = 0;
    if (view.clearColor) {
      glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b, view.backgroundColor.a);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    const Mat4 viewProjection = view.projection * view.view;
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Bound for each view, with no texture when shadows are off; u_ShadowsOn tells the shader
    // which case holds.
    glBindTexture(GL_TEXTURE_2D, frame.shadow.enabled ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem& item : view.items) {
      const Material* material = item.source == DrawItem::Source::Sky ? frame.sky : item.material;
      if (!material) continue;
      const Shader& shader = material->shader();
      Variant variant = Variant::Mesh;
      if (item.source == DrawItem::Source::SkinnedMesh) variant = Variant::Skinned;
      if (item.source == DrawItem::Source::Sky) variant = Variant::Sky;
      Program* p = GetProgram(shader, variant);
      if (!p) continue;
      glUseProgram(p->id);
      SetFrameUniforms(*p, frame);
      SetViewUniforms(*p, viewProjection, view.cameraPosition);
      SetMaterialUniforms(*p, *material);
      // Set for each item and not cached with the material, since two items may share a material
      // and differ in this.
      if (GLint loc = p->Find("u_ReceiveShadows"); loc >= 0) glUniform1f(loc, item.receiveShadows ? 1.0f : 0.0f);
      ApplyState(shader);
      switch (item.source) {
        case DrawItem::Source::Mesh:
        case DrawItem::Source::SkinnedMesh:
          if (item.mesh) DrawMesh(item, *p);
          break;
        case DrawItem::Source::Sky:
          // Overrides what ApplyState just set, so the sky leaves depth untouched whatever its
          // shader asks for.
          glDepthMask(GL_FALSE);
          glDisable(GL_CULL_FACE);
          glBindVertexArray(emptyVao_);
          // Three vertices with no attributes: the vertex shader has to work out their positions
          // from the vertex number.
          glDrawArrays(GL_TRIANGLES, 0, 3);
          glBindVertexArray(0);
          break;
        case DrawItem::Source::Dynamic:
          glBindVertexArray(dynamicVao_);
          BindInstances(false, 0);
          // dynamicVao_ has no normal array, so all its vertices share this upward normal.
          // Positions are used as they are, through the identity matrix bound above.
          glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<std::size_t>(item.first) * sizeof(std::uint32_t)));
          glBindVertexArray(0);
          break;
        // Interface items have their own list and pass, in RenderInterface.
        case DrawItem::Source::Interface:
          break;
      }
    }
    // Undoes blending and masking left by the last item. Culling needs no reset, as each later
    // draw path sets it itself.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  void RenderInterface(const FrameData& frame) {
    // Made on the first call and shared by later ones, for items that bring no material.
    static const Material plain = [] {
      Material m("Interface");
      m.name = "Default-Interface";
      return m;
    }();
    glViewport(0, 0, size_.x, size_.y);
    glScissor(0, 0, size_.x, size_.y);
    // With the depth test off, order alone decides: later items cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(interfaceVao_);
    for (const DrawItem& item : frame.interfaceItems) {
      const Material& m = item.material ? *item.material : plain;
      Program* p = GetProgram(m.shader(), Variant::Interface);
      if (!p) continue;
      glUseProgram(p->id);
      // Must precede the u_ScreenSize upload below, because it may load the drawable size into
      // that same uniform.
      SetFrameUniforms(*p, frame);
      // Interface positions are in window units; the drawable may be denser.
      if (GLint loc = p->Find("u_ScreenSize"); loc >= 0)
        glUniform2f(loc, static_cast<float>(logicalForInterface_.x > 0 ? logicalForInterface_.x : size_.x),
                    static_cast<float>(logicalForInterface_.y > 0 ? logicalForInterface_.y : size_.y));
      // The item's texture, or white, takes the place of the material's _MainTex. As an override
      // it also makes the values load again for each item.
      SetMaterialUniforms(*p, m, item.texture ? item.texture : Texture::White().get());
      ScissorInterface(item);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(item.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  }

  // A clipped item keeps the pixels whose centres lie inside its clip (window
  // units scaled to the drawable); the others draw over the whole target.
  void ScissorInterface(const DrawItem& item) {
    if (!item.clipped) {
      glScissor(0, 0, size_.x, size_.y);
      return;
    }
    // A window 800 wide with a drawable 1600 wide gives a scale of 2. Until Resize has supplied a
    // window size, the scale is 1.
    const Vec2 scale = Vec2(size_) / Vec2(logicalForInterface_.x > 0 ? logicalForInterface_ : size_);
    // Pixel n has its centre at n + 0.5, so an edge at 20.6 rounds to 21: the centre of pixel 20,
    // at 20.5, lies outside.
    const auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    const int x0 = std::clamp(edge(item.clip.x * scale.x), 0, size_.x);
    const int y0 = std::clamp(edge(item.clip.y * scale.y), 0, size_.y);
    // The far edge is kept at or beyond the near one, so a reversed clip gives zero width;
    // glScissor rejects negative sizes.
    const int x1 = std::clamp(edge(item.clip.z * scale.x), x0, size_.x);
    const int y1 = std::clamp(edge(item.clip.w * scale.y), y0, size_.y);
    glScissor(x0, y0, x1 - x0, y1 - y0);
  }

  // Runs from the destructor. Deleting the GL objects does nothing to the maps, so no other call
  // may follow.
  void Destroy() {
    for (auto& [id, g] : meshes_) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [key, p] : programs_)
      if (p.id) glDeleteProgram(p.id);
    DestroyTargets();
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    GLuint buffers[] = {instanceVbo_, dynamicVbo_, dynamicIbo_, interfaceVbo_};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {dynamicVao_, interfaceVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
  }

  GLBackendSetup setup_;
  // In drawable pixels; the targets, viewports and captures use it.
  IVec2 size_;
  // In window units, and zero until the first Resize; the interface pass then falls back to size_.
  IVec2 logicalForInterface_{0};
  // 0 means the scene is drawn directly into resolveFbo_.
  int samples_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  GLuint instanceVbo_ = 0, dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  GLuint interfaceVao_ = 0, interfaceVbo_ = 0, emptyVao_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  std::map<std::string, Program> programs_;
  std::uint64_t frameStamp_ = 0;
  // Raised by the shadow pass as well as by each view, since both load their own view-projection
  // matrix.
  std::uint64_t viewStamp_ = 0;
  const FrameData* frame_ = nullptr;
};

}  // namespace

// Returns null when Init fails, with the reason in error if one was passed; the half-built backend
// is destroyed on the way out.
std::unique_ptr<RenderBackend> MakeGLBackend(GLBackendSetup setup, std::string* error) {
  auto backend = std::make_unique<GLBackend>(std::move(setup));
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace platform
