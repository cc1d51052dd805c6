/*
 * Owns scenes and drives their lifecycle: a Scene holds object trees through roots_ and calls
 * component callbacks in order, while the manager functions keep an active scene, one that
 * outlives loads, and the queued loads and destructions. Tree changes take a number from one
 * shared counter, which caches compare to see whether they are stale. Components sit in flat lists
 * per callback; removal leaves a null there until Compact closes the gap. In a frame the
 * persistent scene is run before the active one, and EndOfFrame then destroys what is due,
 * compacts, and only after that switches scenes.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <optional>

#include "platform/log/log.h"

namespace platform {

// --- Scene --------------------------------------------------------------------

namespace {
// Shared by every scene so that no two scenes ever show the same version.
std::uint64_t gHierarchyCounter = 0;
}  // namespace

Scene::Scene(int buildIndex, std::string name)
    : buildIndex_(buildIndex), name_(std::move(name)), hierarchyVersion_(++gHierarchyCounter) {}

// The counter is raised before use, so a version is at least 1 and never equals the 0 that
// TreeCache uses for "nothing cached".
void Scene::MarkHierarchyChanged() { hierarchyVersion_ = ++gHierarchyCounter; }
// Stamps `at` and its ancestors with the scene's new version; siblings and descendants keep
// theirs. With A > B > C and a change at C that draws number 8, the scene, C, B and A all show 8,
// while a second child of A still shows its older number, so caches scoped to it stay filled.
void Scene::MarkHierarchyChanged(SceneObject& at) {
  MarkHierarchyChanged();
  for (SceneObject* o = &at; o; o = o->parent_) o->subtreeVersion_ = hierarchyVersion_;
}
std::uint64_t Scene::AnyHierarchyVersion() { return gHierarchyCounter; }

// The teardown runs in the destructor body, while roots_ and the component lists still exist: the
// destroy callbacks and Unregister use both.
Scene::~Scene() { DestroyAllNow(); }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  // Taken before `owned` is moved into a list, after which the pointer is null; the object itself
  // stays where it is.
  SceneObject& object = *owned;
  if (parent) {
    SceneObject& p = parent->sceneObject();
    // A parent from another scene is a caller error, caught only in builds with asserts on.
    assert(&p.scene() == this);
    object.parent_ = &p;
    object.activeInHierarchy_ = p.activeInHierarchy_;
    p.children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  MarkHierarchyChanged(object);
  return object;
}

// For "Canvas/Menu" the root name is "Canvas" and "Menu" is looked up below it. Without a slash,
// substr(0, npos) is the whole path and the root itself is the answer. Roots may share a name:
// when the rest is not found below one, the search goes on to the next.
SceneObject* Scene::Find(std::string_view namePath) const {
  const auto slash = namePath.find('/');
  const std::string_view rootName = namePath.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Transform* t = root->transform().Find(namePath.substr(slash + 1))) return &t->sceneObject();
  }
  return nullptr;
}

// Walks with its own stack instead of recursion, so deep trees cost heap, not call stack. Inactive
// objects count too.
std::size_t Scene::ObjectCount() const {
  std::size_t n = 0;
  std::vector<const SceneObject*> stack;
  for (const auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    ++n;
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
  return n;
}

void Scene::Register(Component& c) {
  MarkHierarchyChanged(*c.owner_);
  // Slot numbers must match the order of the `lists` arrays in Unregister and Compact; a new list
  // has to be added in all three places. The stored index lets Unregister find the entry without a
  // search.
  auto add = [&](std::vector<Component*>& list, int slot) {
    c.listIndex_[slot] = static_cast<int>(list.size());
    list.push_back(&c);
  };
  add(components_, 0);
  if (c.callbacks_ & Component::kUpdate) add(updates_, 1);
  if (c.callbacks_ & Component::kLateUpdate) add(lateUpdates_, 2);
  if (c.callbacks_ & Component::kPhysicsStep) add(physicsSteps_, 3);
}

// Nulls the entries instead of erasing them, because a Walk may be going through the same list and
// erasing would shift components past its index. Resetting the index to -1 makes a second call
// leave the lists alone.
void Scene::Unregister(Component& c) {
  MarkHierarchyChanged(*c.owner_);
  std::vector<Component*>* lists[4] = {&components_, &updates_, &lateUpdates_, &physicsSteps_};
  for (int i = 0; i < 4; ++i) {
    if (c.listIndex_[i] >= 0) {
      (*lists[i])[static_cast<std::size_t>(c.listIndex_[i])] = nullptr;
      c.listIndex_[i] = -1;
      needsCompact_ = true;
    }
  }
}

// Slides the survivors down in place and rewrites their indexes: [a, null, b, null, c] becomes [a,
// b, c], with b moving from 2 to 1 and c from 4 to 2. It must not run inside a Walk, whose length
// and position would no longer fit the list.
void Scene::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::vector<Component*>* lists[4] = {&components_, &updates_, &lateUpdates_, &physicsSteps_};
  for (int i = 0; i < 4; ++i) {
    auto& list = *lists[i];
    std::size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->listIndex_[i] = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
  }
}

// Brings a component as far as its state allows: OnCreate once, then OnEnable, then a place in the
// start queue. The flags are set before the calls, so a handler that leads back here does not
// repeat them. After a callback the Ref is tested first, since the component may have been freed
// and its fields must not be read.
void Scene::RunCreate(Component& c) {
  if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
  Ref<Component> ref(&c);
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
    if (!ref || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enableCalled_) {
    c.enableCalled_ = true;
    c.OnEnable();
    if (!ref || c.destroyed_) return;
  }
  // The owner is asked for its scene only now, because a callback may have moved the object to
  // another one.
  if (!c.started_ && c.enabled_) c.owner_->scene_->pendingStart_.push_back(ref);
}

void Scene::MakeLive() {
  live_ = true;
  ReleaseHeld();
}

void Scene::ReleaseHeld() {
  if (!isLive()) return;
  // Handlers may hold again (a clone inside OnCreate): take the list first.
  std::vector<Ref<Component>> held;
  held.swap(heldCreate_);
  for (auto& ref : held)
    if (Component* c = ref.Get()) RunCreate(*c);
}

// OnDisable runs only if OnEnable did, and OnDestroy only if OnCreate did, so a component that
// never became active goes without either. destroyed_ is set between the two and makes later calls
// return at once.
void Scene::CallDestroyCallbacks(Component& c) {
  if (c.destroyed_) return;
  ++c.routineEpoch_;
  c.destroyRequested_ = true;
  c.owner_->scene_->MarkHierarchyChanged(*c.owner_);
  Ref<Component> ref(&c);
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
    if (!ref) return;
  }
  c.destroyed_ = true;
  c.owner_->scene_->MarkHierarchyChanged(*c.owner_);
  if (c.created_) c.OnDestroy();
}

void Scene::DestroyObjectNow(SceneObject& object) {
  Ref<SceneObject> ref(&object);
  // Callbacks first, for the whole subtree in tree order; the tree may be
  // changed by them, so walk by Refs.
  std::vector<Ref<SceneObject>> order;
  // Raw pointers are enough here: no callback runs until the whole order has been collected.
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.emplace_back(o);
    // Pushed in reverse so that the first child is popped first: A with children B and C gives A,
    // B, B's subtree, then C.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (auto& oref : order) {
    SceneObject* o = oref.Get();
    if (!o) continue;
    o->destroyRequested_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      CallDestroyCallbacks(*c);
    }
  }
  SceneObject* target = ref.Get();
  if (!target) return;  // already gone, freed by a handler
  // Off the walk lists, then free.
  std::vector<SceneObject*> all{target};
  // The subtree is gathered afresh, since handlers may have changed it. The vector grows while it
  // is indexed, which reaches all levels. Components must leave the scene's lists before the free,
  // or a later Walk would meet dangling pointers.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (auto& c : all[i]->components_) all[i]->scene_->Unregister(*c);
    for (auto& child : all[i]->children_) all.push_back(child.get());
  }
  if (target->parent_) target->scene_->MarkHierarchyChanged(*target->parent_);
  auto& siblings = target->parent_ ? target->parent_->children_ : target->scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == target; });
  assert(it != siblings.end());
  // Moved out and erased first, so that by the time the object is freed its sibling list no longer
  // has an entry for it.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(it);
  owned.reset();
}

// The pointer is fetched again through the Ref after the callbacks, because a handler may already
// have destroyed the component or its object.
void Scene::DestroyComponentNow(Component& component) {
  Ref<Component> ref(&component);
  CallDestroyCallbacks(component);
  Component* c = ref.Get();
  if (!c) return;
  SceneObject& owner = *c->owner_;
  owner.scene_->Unregister(*c);
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// Takes the last root first and tests the list again after each one, so roots that handlers add
// are destroyed as well.
void Scene::DestroyAllNow() {
  while (!roots_.empty()) DestroyObjectNow(*roots_.back());
  Compact();
}

void Scene::RunStarts() {
  if (!isLive()) return;
  std::vector<Ref<Component>> pending;
  // Taking the list first means that a component queued by an OnStart waits for the next
  // RunStarts. One that is skipped below is dropped from the queue until RunCreate queues it
  // again, and one queued twice still starts once, thanks to started_.
  pending.swap(pendingStart_);
  for (auto& ref : pending) {
    Component* c = ref.Get();
    if (!c || c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
    c->started_ = true;
    c->OnStart();
  }
}

namespace {
// Goes by index because a callback may register components and make the vector reallocate, which
// would break iterators. Entries nulled during the walk are skipped.
template <typename Call>
void Walk(const std::vector<Component*>& list, Call call) {
  const std::size_t n = list.size();  // additions join next frame
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    call(c);
  }
}
}  // namespace

void Scene::RunUpdates() {
  if (!isLive()) return;
  Walk(updates_, [](Component* c) {
    // A component enabled after this frame's RunStarts gets no update until its OnStart has run.
    if (c->started_) c->OnUpdate();
  });
}

void Scene::RunLateUpdates() {
  if (!isLive()) return;
  Walk(lateUpdates_, [](Component* c) {
    if (c->started_) c->OnLateUpdate();
  });
}

void Scene::RunPhysicsSteps() {
  if (!isLive()) return;
  Walk(physicsSteps_, [](Component* c) {
    if (c->started_) c->OnPhysicsStep();
  });
}

// Unlike the update walks, this does not wait for isLive() or started_: an enabled component hears
// of a pause even before its OnStart.
void Scene::BroadcastApplicationPause(bool paused) {
  Walk(components_, [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
  Walk(components_, [](Component* c) { c->OnApplicationQuit(); });
}

LifecycleHold::LifecycleHold(Scene& scene) : scene_(scene) { ++scene_.holdDepth_; }

// The count drops first, so ReleaseHeld runs with this hold already taken off.
LifecycleHold::~LifecycleHold() {
  --scene_.holdDepth_;
  scene_.ReleaseHeld();
}

// --- SceneManager ---------------------------------------------------------------

namespace {

struct Registration {
  std::string name;
  SceneManager::Builder builder;
};

struct PendingDestroy {
  ObjectId id;
  double due;  // on the manager's scaled clock
};

// `staged` stays null until EndOfFrame has built the scene, which is how it tells the build step
// from the activation step.
struct AsyncState {
  std::shared_ptr<AsyncLoad> handle;
  int buildIndex = 0;
  std::unique_ptr<Scene> staged;
};

struct ManagerState {
  std::map<int, Registration> scenes;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::optional<int> pendingLoad;
  std::optional<AsyncState> async;
  std::vector<PendingDestroy> destroys;
  double clock = 0.0;
  int loadCount = 0;
  std::vector<std::pair<std::uint64_t, SceneManager::SceneChangedListener>> sceneChanged;
  std::uint64_t nextListener = 0;
};

ManagerState& M() {
  static ManagerState state;
  return state;
}

// Names are not checked for duplicates; the map is ordered, so the lowest build index wins.
std::optional<int> IndexOf(std::string_view name) {
  for (auto& [index, reg] : M().scenes)
    if (reg.name == name) return index;
  return std::nullopt;
}

// Creates the scene empty: the caller turns live_ off and runs the builder. at() throws for an
// unknown index, so HasScene has to be checked beforehand.
std::unique_ptr<Scene> BuildHeld(int index) {
  const Registration& reg = M().scenes.at(index);
  auto scene = std::make_unique<Scene>(index, reg.name);
  return scene;
}

}  // namespace

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
  M().scenes[buildIndex] = Registration{std::move(name), std::move(builder)};
}

bool SceneManager::HasScene(int buildIndex) { return M().scenes.count(buildIndex) > 0; }
int SceneManager::SceneCount() { return static_cast<int>(M().scenes.size()); }

// Only notes the request; EndOfFrame carries it out, so the calling object lives through the
// frame. Of several requests in a frame, the last one counts.
void SceneManager::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    log::Error("Scene with build index {} is not registered", buildIndex);
    return;
  }
  M().pendingLoad = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
  if (auto index = IndexOf(name)) {
    LoadScene(*index);
  } else {
    log::Error("Scene \"{}\" is not registered", name);
  }
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  auto handle = std::make_shared<AsyncLoad>();
  if (!HasScene(buildIndex)) {
    log::Error("Scene with build index {} is not registered", buildIndex);
    // Marked done at once, so code waiting on the handle does not wait forever.
    handle->isDone = true;
    return handle;
  }
  // The replaced handle reads as done although its scene never went live; if that scene was
  // already staged, the assignment below destroys it.
  if (M().async) M().async->handle->isDone = true;  // a newer load replaces it
  M().async = AsyncState{handle, buildIndex, nullptr};
  return handle;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  if (auto index = IndexOf(name)) return LoadSceneAsync(*index);
  log::Error("Scene \"{}\" is not registered", name);
  auto handle = std::make_shared<AsyncLoad>();
  handle->isDone = true;
  return handle;
}

namespace {

void Build(Scene& scene, int index) {
  const Registration& reg = M().scenes.at(index);
  if (reg.builder) reg.builder(scene);
}

// Listeners may add or remove listeners; a copy is walked.
void NotifySceneChanged(const std::string& from, const std::string& to) {
  const auto listeners = M().sceneChanged;
  for (const auto& [id, listener] : listeners) {
    // Checked against the current list, so a listener removed by an earlier one in this round is
    // not called. One added during the round first hears of the next change.
    const bool present = std::any_of(M().sceneChanged.begin(), M().sceneChanged.end(),
                                     [id = id](const auto& entry) { return entry.first == id; });
    if (present) listener(from, to);
  }
}

std::string ActiveName() { return M().active ? M().active->name() : std::string(); }

}  // namespace

// Objects of the old scene are destroyed before the new one goes live.
void ActivateScene(std::unique_ptr<Scene> next) {
  ManagerState& m = M();
  // Copied now, since the old scene and its name are gone by the time listeners are told.
  const std::string from = ActiveName();
  if (m.active) m.active.reset();
  m.active = std::move(next);
  m.active->MakeLive();
  ++m.loadCount;
  NotifySceneChanged(from, m.active->name());
}

// Switches immediately: the old scene's objects are destroyed before this returns, so it must not
// be called from one of their callbacks. The old scene goes before the builder runs, whereas a
// background load builds while the old scene is still there.
void SceneManager::LoadSceneNow(int buildIndex) {
  if (!HasScene(buildIndex)) {
    log::Error("Scene with build index {} is not registered", buildIndex);
    return;
  }
  const std::string from = ActiveName();
  if (M().active) M().active.reset();
  auto scene = BuildHeld(buildIndex);
  scene->live_ = false;
  // Build into the new scene while it is already the active one, so code in
  // the builder that creates objects "in the active scene" lands there.
  M().active = std::move(scene);
  Build(*M().active, buildIndex);
  // Components held back during the build get their OnCreate from here, once the builder has
  // finished.
  M().active->MakeLive();
  ++M().loadCount;
  NotifySceneChanged(from, M().active->name());
}

std::uint64_t SceneManager::AddActiveSceneChanged(SceneChangedListener listener) {
  const std::uint64_t id = ++M().nextListener;
  M().sceneChanged.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveActiveSceneChanged(std::uint64_t id) {
  std::erase_if(M().sceneChanged, [id](const auto& entry) { return entry.first == id; });
}

Scene& SceneManager::ActiveScene() {
  if (!M().active) M().active = std::make_unique<Scene>(-1, "Untitled");
  return *M().active;
}

Scene& SceneManager::PersistentScene() {
  if (!M().persistent) M().persistent = std::make_unique<Scene>(-2, "KeptAcrossLoads");
  return *M().persistent;
}

// Moves the whole tree: given a child, its topmost ancestor goes along with everything below it.
// Does nothing if that root is already in the persistent scene.
void SceneManager::KeepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.transform().root().sceneObject();
  Scene& persistent = PersistentScene();
  if (&root.scene() == &persistent) return;
  Scene& from = root.scene();
  auto it = std::find_if(from.roots_.begin(), from.roots_.end(), [&](auto& p) { return p.get() == &root; });
  if (it == from.roots_.end()) return;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  from.roots_.erase(it);
  owned->SetSceneRecursive(&persistent);
  persistent.roots_.push_back(std::move(owned));
}

void SceneManager::RunStarts() {
  PersistentScene().RunStarts();
  ActiveScene().RunStarts();
}
void SceneManager::RunUpdates() {
  PersistentScene().RunUpdates();
  ActiveScene().RunUpdates();
}
void SceneManager::RunLateUpdates() {
  PersistentScene().RunLateUpdates();
  ActiveScene().RunLateUpdates();
}
void SceneManager::RunPhysicsSteps() {
  PersistentScene().RunPhysicsSteps();
  ActiveScene().RunPhysicsSteps();
}
void SceneManager::BroadcastApplicationPause(bool paused) {
  PersistentScene().BroadcastApplicationPause(paused);
  ActiveScene().BroadcastApplicationPause(paused);
}
void SceneManager::BroadcastApplicationQuit() {
  PersistentScene().BroadcastApplicationQuit();
  ActiveScene().BroadcastApplicationQuit();
}

// The object stays valid until EndOfFrame. A negative delay counts as zero, which is due at the
// next EndOfFrame even if no scaled time passes. Asked at clock 5 with a delay of 2, it is due at
// 7, and a clock that stands still puts that off.
void SceneManager::QueueDestroy(ObjectId id, float delaySeconds) {
  M().destroys.push_back({id, M().clock + std::max(0.0f, delaySeconds)});
}

void SceneManager::EndOfFrame(float scaledDelta) {
  ManagerState& m = M();
  m.clock += std::max(0.0f, scaledDelta);

  // Due destructions, in the order they were asked for. Handlers may ask for
  // more; those due now run in this same pass.
  for (std::size_t i = 0; i < m.destroys.size(); ++i) {
    // The small tolerance absorbs rounding in the summed clock, which could otherwise delay a
    // destruction by a frame.
    if (m.destroys[i].due > m.clock + 1e-9) continue;
    // Copied and cleared before the handlers run: they may queue more and reallocate the vector,
    // and an empty id marks the entry for erase_if below. An object queued twice is gone by its
    // second due entry, so Lookup gives null.
    const ObjectId id = m.destroys[i].id;
    m.destroys[i].id = {};
    Object* object = Object::Lookup(id);
    if (!object) continue;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
      Scene::DestroyObjectNow(*so);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
      Scene::DestroyComponentNow(*c);
    }
  }
  std::erase_if(m.destroys, [](const PendingDestroy& d) { return !d.id; });
  if (m.persistent) m.persistent->Compact();
  if (m.active) m.active->Compact();

  // Background load: build off to the side, then hold at 0.9 until allowed.
  if (m.async) {
    AsyncState& a = *m.async;
    // Building and activating take separate calls, so even with activation allowed from the start,
    // the new scene goes live one EndOfFrame after its build at the earliest.
    if (!a.staged) {
      a.staged = BuildHeld(a.buildIndex);
      a.staged->live_ = false;
      // The builder sees the staged scene as the active one, so what it
      // clones without a parent lands in the scene being built.
      std::swap(m.active, a.staged);
      Build(*m.active, a.buildIndex);
      std::swap(m.active, a.staged);
      a.handle->progress = 0.9f;
    } else if (a.handle->allowSceneActivation) {
      // Handle and scene are taken out first because `a` refers into m.async, which is about to be
      // emptied. Emptying it before activation also lets the new scene's handlers start another
      // background load without losing it.
      auto handle = a.handle;
      auto staged = std::move(a.staged);
      m.async.reset();
      // A plain load requested in the same frame gives way to the finished background load.
      m.pendingLoad.reset();
      ActivateScene(std::move(staged));
      handle->progress = 1.0f;
      handle->isDone = true;
      return;
    }
  }

  if (m.pendingLoad) {
    // Cleared before loading, so a LoadScene call made while the new scene comes up is kept for
    // the next EndOfFrame.
    const int index = *m.pendingLoad;
    m.pendingLoad.reset();
    LoadSceneNow(index);
  }
}

int SceneManager::LoadCount() { return M().loadCount; }

// Scenes go first, so whatever their handlers queue for destruction is cleared afterwards.
// Listener ids are not restarted: an id from before the reset can never remove a listener added
// after it.
void SceneManager::Reset() {
  ManagerState& m = M();
  if (m.async) m.async->staged.reset();
  m.async.reset();
  m.pendingLoad.reset();
  m.active.reset();
  m.persistent.reset();
  m.destroys.clear();
  m.scenes.clear();
  m.sceneChanged.clear();
  m.clock = 0.0;
  m.loadCount = 0;
}

}  // namespace platform
