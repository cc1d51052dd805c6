// Scene and SceneManager: the loaded scenes, their objects, and the walks of
// the per-frame component calls.
//
// Models: scenes registered by build index and name, each built by a builder
// function (a scene file loader registers one too). One scene is active; a
// second, always-loaded scene holds the objects kept across loads. LoadScene
// takes effect at the end of the frame: every object of the active scene is
// destroyed (OnDisable, OnDestroy) and the new scene is built. LoadSceneAsync
// builds the next scene off to the side with its lifecycle held, reports
// progress (0.9 once built, as is customary) and swaps it in at the end of the
// first frame in which allowSceneActivation is true; while its builder runs
// the staged scene is the active one, so clones without a parent land in it.
// Listeners hear every change of the active scene, with the old and new names
// (the old name is empty for the first scene).
// The frame loop (time/frame_loop.h) calls RunStarts/RunUpdates/... in its
// fixed order; components added during a walk join from the next frame.
// Does not: load on another thread (everything is main-thread), or keep more
// than one scene active at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/scene/scene_object.h"

namespace platform {

class Scene;
void ActivateScene(std::unique_ptr<Scene> next);

class Scene {
 public:
  Scene(int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  /// False while the scene's lifecycle calls are held: during a load, or
  /// while a LifecycleHold is alive (template cloning).
  bool isLive() const { return live_ && holdDepth_ == 0; }

  SceneObject& CreateObject(std::string name = "Object", Transform* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  /// First root object with this name, or a path "root/child/..." of names.
  SceneObject* Find(std::string_view namePath) const;

  /// Every component of type T in the scene, in creation order. The list is kept per type and reused until hierarchyVersion moves, so
  /// asking every frame costs a scan only after the tree has changed.
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    const std::vector<void*>& found = Found<T>(includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* t : found) out.push_back(static_cast<T*>(t));
    return out;
  }
  template <typename T>
  T* FindFirst(bool includeInactive = false) const {
    const std::vector<void*>& found = Found<T>(includeInactive);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }

  std::size_t ObjectCount() const;

  /// Moves on whenever the shape of this scene's tree changes: objects
  /// created, destroyed, reparented or reordered, activated or deactivated;
  /// components added, removed, enabled, disabled or marked for destruction.
  /// Values are unique across scenes, so a cache keyed on one never takes
  /// another scene's state (or a scene loaded at the same address) for its own.
  /// Interface code keeps its tree lookups until it moves.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  /// Raises hierarchyVersion (the scene's own changes do it already).
  void MarkHierarchyChanged();
  /// Raises hierarchyVersion and the subtreeVersion of `at` and of every
  /// object above it: the change happened at `at`.
  void MarkHierarchyChanged(SceneObject& at);
  /// Moves on whenever any scene's hierarchyVersion does.
  static std::uint64_t AnyHierarchyVersion();

  // Walks called by the frame loop.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunPhysicsSteps();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneManager;

  friend class LifecycleHold;
  friend class Transform;
  friend void DestroyNow(SceneObject*);
  friend void DestroyNow(Component*);
  friend void ActivateScene(std::unique_ptr<Scene> next);
  void Register(Component& component);
  void Unregister(Component& component);
  void MakeLive();
  void ReleaseHeld();
  // Lifecycle steps shared by objects, components and the manager.
  static void RunCreate(Component& component);
  static void DestroyObjectNow(SceneObject& object);
  static void DestroyComponentNow(Component& component);
  static void CallDestroyCallbacks(Component& component);
  void DestroyAllNow();
  void Compact();

  int buildIndex_;
  std::string name_;
  bool live_ = true;
  int holdDepth_ = 0;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;   // creation order; nulled when destroyed
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::vector<Component*> physicsSteps_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> heldCreate_;  // lifecycle held while not live
  bool needsCompact_ = false;
  std::uint64_t hierarchyVersion_;

  // FindAll's lists: the T* of every matching component (as void*, so that
  // interfaces that are not components can be looked for too), by type and
  // by whether inactive objects count, valid at `version`.
  struct FoundList {
    const std::type_info* type;
    bool includeInactive;
    std::uint64_t version;
    std::vector<void*> items;
  };
  mutable std::vector<FoundList> found_;

  template <typename T>
  const std::vector<void*>& Found(bool includeInactive) const {
    FoundList* list = nullptr;
    for (FoundList& l : found_)
      if (*l.type == typeid(T) && l.includeInactive == includeInactive) list = &l;
    if (!list) list = &found_.emplace_back(FoundList{&typeid(T), includeInactive, 0, {}});
    if (list->version == hierarchyVersion_) return list->items;
    list->version = hierarchyVersion_;
    list->items.clear();
    for (Component* c : components_) {
      if (!c || c->destroyed_) continue;
      if (!includeInactive && !c->owner_->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) list->items.push_back(t);
    }
    return list->items;
  }
};

/// Holds the lifecycle calls of components added to `scene` while it lives;
/// on release OnCreate/OnEnable run in the order the components were added.
/// Template cloning uses it so OnCreate sees the whole cloned tree. Nests.
class LifecycleHold {
 public:
  explicit LifecycleHold(Scene& scene);
  ~LifecycleHold();
  LifecycleHold(const LifecycleHold&) = delete;
  LifecycleHold& operator=(const LifecycleHold&) = delete;

 private:
  Scene& scene_;
};

/// A load in progress (LoadSceneAsync).
struct AsyncLoad {
  float progress = 0.0f;             ///< 0 → 0.9 when built → 1 when active
  bool allowSceneActivation = true;  ///< hold at 0.9 while false
  bool isDone = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void RegisterScene(int buildIndex, std::string name, Builder builder);
  static bool HasScene(int buildIndex);
  static int SceneCount();

  /// Loads at the end of the current frame. Unknown scenes are a logged error.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  /// Builds and activates a scene at once (start-up and tests).
  static void LoadSceneNow(int buildIndex);

  /// Called after each change of the active scene, once the new one is live.
  using SceneChangedListener = std::function<void(const std::string& from, const std::string& to)>;
  static std::uint64_t AddActiveSceneChanged(SceneChangedListener listener);
  static void RemoveActiveSceneChanged(std::uint64_t id);

  static Scene& ActiveScene();
  /// The always-loaded scene of objects kept across loads.
  static Scene& PersistentScene();
  /// Moves a root object into the persistent scene (it survives loads).
  static void KeepAcrossLoads(SceneObject& root);

  /// Every T in the active and persistent scenes, in creation order.
  template <typename T>
  static std::vector<T*> FindAll(bool includeInactive = false) {
    std::vector<T*> out = PersistentScene().FindAll<T>(includeInactive);
    std::vector<T*> active = ActiveScene().FindAll<T>(includeInactive);
    out.insert(out.end(), active.begin(), active.end());
    return out;
  }
  template <typename T>
  static T* FindFirst(bool includeInactive = false) {
    if (T* t = ActiveScene().FindFirst<T>(includeInactive)) return t;
    return PersistentScene().FindFirst<T>(includeInactive);
  }

  // Called by the frame loop for both loaded scenes.
  static void RunStarts();
  static void RunUpdates();
  static void RunLateUpdates();
  static void RunPhysicsSteps();
  static void BroadcastApplicationPause(bool paused);
  static void BroadcastApplicationQuit();
  /// End of frame: delayed destructions count down by `scaledDelta`, pending
  /// destructions run, then a pending scene load happens.
  static void EndOfFrame(float scaledDelta);

  /// Number of scene loads completed (tests, benchmarks).
  static int LoadCount();
  /// Destroys every scene and registration (tests start clean).
  static void Reset();

 private:
  friend void Destroy(SceneObject*, float);
  friend void Destroy(Component*, float);
  static void QueueDestroy(ObjectId id, float delaySeconds);
};

}  // namespace platform
