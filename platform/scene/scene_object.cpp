/*
 * Builds scene objects, switches their activation and layer, moves them between scenes and sends
 * them to destruction. Components enter through AttachComponent, which registers them with the
 * owning scene and either creates them at once or leaves them on that scene's held list. SetActive
 * hands over to UpdateActiveInHierarchy, which flips flags for a whole subtree before calling
 * handlers. Destroy marks and queues by id for SceneManager, while DestroyNow goes straight to
 * Scene.
 */
#include "platform/scene/scene_object.h"

#include <cassert>

#include "platform/scene/scene.h"

namespace platform {
namespace {
std::uint64_t& LayerChanges() {
  static std::uint64_t changes = 0;
  return changes;
}
}  // namespace

// The transform is attached before anything else, so it sits at components_[0] and transform() is
// valid for every later component.
SceneObject::SceneObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  AttachComponent(std::move(transform), 0);
}

// Components are popped from the back, so the transform, attached first, is freed last.
SceneObject::~SceneObject() {
  // Children and components go with the object; the scene has already run
  // their OnDisable/OnDestroy and taken them off its lists.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
  Scene& scene = parent ? parent->sceneObject().scene() : SceneManager::ActiveScene();
  return scene.CreateObject(std::move(name), parent);
}

// Out-of-range values assert in debug builds and are ignored otherwise. Setting the current layer
// again moves neither counter, so caches keyed on them stay valid.
void SceneObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  if (layer < 0 || layer >= 32 || layer == layer_) return;
  layer_ = layer;
  ++layerStamp_;
  ++LayerChanges();
}

std::uint64_t SceneObject::AnyLayerChange() { return LayerChanges(); }

// Owner and callback mask are set before Register and RunCreate, which receive only the component.
Component& SceneObject::AttachComponent(std::unique_ptr<Component> component, std::uint16_t callbacks) {
  Component& c = *component;
  c.owner_ = this;
  c.callbacks_ = callbacks;
  components_.push_back(std::move(component));
  scene_->Register(c);
  if (scene_->isLive()) {
    Scene::RunCreate(c);
  } else {
    scene_->heldCreate_.push_back(Ref<Component>(&c));
  }
  return c;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  UpdateActiveInHierarchy(parentActive);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) {
    // Nothing changes below either when this object's state holds.
    return;
  }
  // Collect the subtree whose state flips, then call components in tree
  // order; handlers may change the tree, so hold Refs, not pointers.
  std::vector<Ref<Component>> affected;
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // A parent is popped before its children, so its flag already holds the new value here.
    const bool pa = o->parent_ ? o->parent_->activeInHierarchy_ : true;
    const bool oa = (o == this ? parentActive : pa) && o->activeSelf_;
    // A child with activeSelf_ false stays inactive when its parent is switched on, so its whole
    // branch is skipped.
    if (oa == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = oa;
    o->scene_->MarkHierarchyChanged(*o);
    for (auto& c : o->components_) affected.emplace_back(c.get());
    // Pushed in reverse so that the first child is popped first.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  const bool live = scene_->isLive();
  for (auto& ref : affected) {
    Component* c = ref.Get();
    if (!c || c->destroyed_) continue;
    if (now) {
      if (live) Scene::RunCreate(*c);
    } else {
      ++c->routineEpoch_;
      // The flag is cleared before the call, so a handler that re-enters cannot get a second
      // OnDisable.
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  if (scene_ == scene) return;
  for (auto& c : components_) scene_->Unregister(*c);
  scene_ = scene;
  for (auto& c : components_) {
    scene_->Register(*c);
    // Components created but not yet started are queued again in the new scene, so their start is
    // still pending there.
    if (!c->started_ && c->created_) scene_->pendingStart_.push_back(Ref<Component>(c.get()));
  }
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

// Only an undelayed request sets the flag. After Destroy(o, 2), a plain Destroy(o) is therefore
// still queued, while a third call returns early.
void Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyRequested_) return;
  if (delaySeconds <= 0.0f) {
    object->destroyRequested_ = true;
    object->scene_->MarkHierarchyChanged(*object);
  }
  SceneManager::QueueDestroy(object->Id(), delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
  if (!component || component->destroyRequested_) return;
  if (dynamic_cast<Transform*>(component)) {
    // Destroying a transform means destroying its object.
    Destroy(&component->sceneObject(), delaySeconds);
    return;
  }
  if (delaySeconds <= 0.0f) {
    component->destroyRequested_ = true;
    component->sceneObject().scene().MarkHierarchyChanged(component->sceneObject());
  }
  SceneManager::QueueDestroy(component->Id(), delaySeconds);
}

void DestroyNow(SceneObject* object) {
  if (!object) return;
  Scene::DestroyObjectNow(*object);
}

void DestroyNow(Component* component) {
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    DestroyNow(&component->sceneObject());
    return;
  }
  Scene::DestroyComponentNow(*component);
}

}  // namespace platform
