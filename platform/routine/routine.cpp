#include "platform/routine/routine.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace platform {
namespace {

using detail::WaitKind;
constexpr std::uint32_t kNone = detail::kNoTask;
// Waits are due when the clock is within this of the wake time: frame lengths
// and wait lengths are floats summed into a double, so an exact comparison
// could miss the intended frame by a rounding error.
constexpr double kWakeTolerance = 1e-5;

// A started routine. Slots are reused; the generation tells a stale handle or
// queue entry from the routine now in the slot.
struct Task {
  std::coroutine_handle<> root;      // the started frame, owned
  std::coroutine_handle<> resumeAt;  // innermost coroutine, where it goes on
  ObjectId owner;
  std::uint32_t epoch = 0;           // owner's routine epoch at start
  std::uint32_t generation = 1;
  std::uint32_t ownerEntry = kNone;  // index into Scheduler::owners_
  std::uint32_t prev = kNone;        // the owner's list of tasks
  std::uint32_t next = kNone;
  WaitKind wait = WaitKind::None;
  void* conditionContext = nullptr;
  bool (*conditionSatisfied)(void*) = nullptr;
  int running = 0;                   // resume() calls on the stack for it
  bool stopRequested = false;
  bool live = false;
};

struct TimerEntry {
  double wake;
  std::uint64_t order;  // ties resume in the order they were awaited
  std::uint32_t slot;
  std::uint32_t generation;
  std::int64_t frame;   // frame in which it was awaited
};
// Min-heap on (wake, order).
bool Later(const TimerEntry& a, const TimerEntry& b) {
  return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
}

struct ListEntry {
  std::uint32_t slot;
  std::uint32_t generation;
  std::int64_t frame;
};

// Routines started on one component, all under one epoch.
struct OwnerEntry {
  ObjectId id;
  std::uint32_t epoch = 0;
  std::uint32_t head = kNone;
};

// Timed waits of one clock: a heap of due times, plus the entries awaited in
// the current frame, which may not wake before the next one.
struct TimerQueue {
  std::vector<TimerEntry> heap;
  std::vector<TimerEntry> fresh;
  std::size_t stale = 0;  // entries of stopped routines still in the heap
};

class Scheduler {
 public:
  static Scheduler& Get() {
    static Scheduler scheduler;
    return scheduler;
  }

  ~Scheduler() { StopEverything(); }

  RoutineHandle Start(Component& owner, std::coroutine_handle<Routine::promise_type> frame) {
    const std::uint32_t slot = Allocate();
    Task& t = tasks_[slot];
    t.root = frame;
    t.resumeAt = frame;
    t.owner = owner.Id();
    t.epoch = owner.RoutineEpoch();
    Link(slot, owner);
    frame.promise().task = slot;
    const RoutineHandle handle{slot, tasks_[slot].generation};
    Resume(slot);
    return IsLive(handle) ? handle : RoutineHandle{};
  }

  bool IsLive(RoutineHandle h) const {
    return h.generation != 0 && h.slot < tasks_.size() && tasks_[h.slot].live &&
           tasks_[h.slot].generation == h.generation;
  }

  void Stop(RoutineHandle h) {
    if (IsLive(h)) StopTask(h.slot);
  }

  void StopOwnedBy(ObjectId owner) {
    auto it = ownerIndex_.find(owner);
    if (it != ownerIndex_.end()) StopOwner(it->second);
  }

  std::size_t LiveCount() const { return liveCount_; }

  void Suspend(std::uint32_t slot, std::coroutine_handle<> at, const detail::WaitRequest& r) {
    Task& t = tasks_[slot];
    t.resumeAt = at;
    t.wait = r.kind;
    const std::int64_t frame = Time::frameCount();
    const ListEntry entry{slot, t.generation, frame};
    // Not a number counts as 0: it would break the heap's order.
    const double seconds = r.seconds > 0.0f ? r.seconds : 0.0;
    switch (r.kind) {
      case WaitKind::Scaled:
        scaled_.fresh.push_back({ScaledNow() + seconds, nextOrder_++, slot, t.generation, frame});
        break;
      case WaitKind::Realtime:
        realtime_.fresh.push_back({Time::unscaledTime() + seconds, nextOrder_++, slot, t.generation, frame});
        break;
      case WaitKind::NextFrame:
        nextFrame_.push_back(entry);
        break;
      case WaitKind::Condition:
        t.conditionContext = r.context;
        t.conditionSatisfied = r.satisfied;
        conditions_.push_back(entry);
        break;
      case WaitKind::EndOfFrame:
        endOfFrame_.push_back(entry);
        break;
      case WaitKind::NextStep:
        nextStep_.push_back(entry);
        break;
      case WaitKind::None:
        break;
    }
  }

  bool MayContinue(std::uint32_t slot) const {
    return slot < tasks_.size() && tasks_[slot].live && !tasks_[slot].stopRequested && OwnerValid(tasks_[slot]);
  }

  void Fail(std::uint32_t slot) {
    if (slot < tasks_.size() && tasks_[slot].live) tasks_[slot].stopRequested = true;
  }

 private:
  Scheduler() {
    // The scaled start of a wait is the frame's time, also inside a fixed
    // step (where Time::time() reads the step's time); noted at frame start.
    FrameLoop::AddHook(FramePhase::Input, [this] { frameTime_ = Time::time(); }, -1000);
    FrameLoop::AddHook(FramePhase::StepEnd, [this] { RunList(nextStep_, WaitKind::NextStep, false); });
    FrameLoop::AddHook(FramePhase::Routines, [this] { RunRoutineWalk(); });
    FrameLoop::AddHook(FramePhase::EndOfFrame, [this] { RunList(endOfFrame_, WaitKind::EndOfFrame, false); });
    FrameLoop::AddResetHook([this] {
      StopEverything();
      frameTime_ = 0.0;
    });
  }

  double ScaledNow() const { return Time::inFixedStep() ? frameTime_ : Time::time(); }

  // --- slots and owners ------------------------------------------------------

  std::uint32_t Allocate() {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(tasks_.size());
      tasks_.emplace_back();
    }
    Task& t = tasks_[slot];
    t.live = true;
    ++liveCount_;
    return slot;
  }

  void Link(std::uint32_t slot, Component& owner) {
    auto [it, added] = ownerIndex_.try_emplace(owner.Id(), static_cast<std::uint32_t>(owners_.size()));
    if (added) {
      owners_.push_back({owner.Id(), owner.RoutineEpoch(), kNone});
    } else if (owners_[it->second].epoch != owner.RoutineEpoch()) {
      // Routines from an earlier epoch not noticed yet: they end now.
      StopOwner(it->second);
      it = ownerIndex_.try_emplace(owner.Id(), static_cast<std::uint32_t>(owners_.size())).first;
      if (it->second == owners_.size()) owners_.push_back({owner.Id(), 0, kNone});
      owners_[it->second].epoch = owner.RoutineEpoch();
    }
    const std::uint32_t e = it->second;
    Task& t = tasks_[slot];
    t.ownerEntry = e;
    t.prev = kNone;
    t.next = owners_[e].head;
    if (t.next != kNone) tasks_[t.next].prev = slot;
    owners_[e].head = slot;
  }

  void Unlink(std::uint32_t slot) {
    Task& t = tasks_[slot];
    const std::uint32_t e = t.ownerEntry;
    if (t.prev != kNone) tasks_[t.prev].next = t.next;
    else owners_[e].head = t.next;
    if (t.next != kNone) tasks_[t.next].prev = t.prev;
    t.prev = t.next = t.ownerEntry = kNone;
    if (owners_[e].head != kNone) return;
    // Last routine of this owner: drop the entry (swap with the last one).
    ownerIndex_.erase(owners_[e].id);
    const std::uint32_t last = static_cast<std::uint32_t>(owners_.size() - 1);
    if (e != last) {
      owners_[e] = owners_[last];
      ownerIndex_[owners_[e].id] = e;
      for (std::uint32_t s = owners_[e].head; s != kNone; s = tasks_[s].next) tasks_[s].ownerEntry = e;
    }
    owners_.pop_back();
  }

  bool OwnerValid(const Task& t) const {
    const Component* c = Ref<Component>::FromId(t.owner).Get();
    return c && c->RoutineEpoch() == t.epoch;
  }

  // --- ending routines -------------------------------------------------------

  // Frees the slot, then destroys the frame: the destructors of its locals may
  // start or stop routines, so nothing may point into the tables by then.
  void Free(std::uint32_t slot) {
    Task& t = tasks_[slot];
    std::coroutine_handle<> root = t.root;
    if (t.wait == WaitKind::Scaled) ++scaled_.stale;
    if (t.wait == WaitKind::Realtime) ++realtime_.stale;
    Unlink(slot);
    const std::uint32_t generation = t.generation + 1 == 0 ? 1 : t.generation + 1;
    t = Task{};
    t.generation = generation;
    freeSlots_.push_back(slot);
    --liveCount_;
    if (root) root.destroy();
  }

  // A running routine cannot be destroyed under itself: it is marked and
  // destroyed when it next suspends.
  void StopTask(std::uint32_t slot) {
    if (tasks_[slot].running > 0) {
      tasks_[slot].stopRequested = true;
    } else {
      Free(slot);
    }
  }

  void StopOwner(std::uint32_t entry) {
    std::vector<RoutineHandle> doomed;
    for (std::uint32_t s = owners_[entry].head; s != kNone; s = tasks_[s].next)
      doomed.push_back({s, tasks_[s].generation});
    for (RoutineHandle h : doomed) Stop(h);
  }

  void StopEverything() {
    for (std::uint32_t s = 0; s < tasks_.size(); ++s)
      if (tasks_[s].live) StopTask(s);
    for (TimerQueue* q : {&scaled_, &realtime_}) {
      q->heap.clear();
      q->fresh.clear();
      q->stale = 0;
    }
    nextFrame_.clear();
    conditions_.clear();
    endOfFrame_.clear();
    nextStep_.clear();
  }

  // --- resuming ----------------------------------------------------------------

  // Resumes a parked routine and deals with how it came back: ended, stopped,
  // or parked again.
  void Resume(std::uint32_t slot) {
    {
      Task& t = tasks_[slot];
      t.wait = WaitKind::None;
      ++t.running;
      t.resumeAt.resume();  // may start routines: tasks_ may move
    }
    Task& t = tasks_[slot];
    --t.running;
    if (t.running == 0 && (t.root.done() || t.stopRequested || !OwnerValid(t))) Free(slot);
  }

  // Resumes the routine behind a queue entry if it is still parked on `kind`
  // and still allowed to run.
  void ResumeEntry(std::uint32_t slot, std::uint32_t generation, WaitKind kind) {
    if (slot >= tasks_.size()) return;
    Task& t = tasks_[slot];
    if (!t.live || t.generation != generation || t.wait != kind || t.running > 0) return;
    if (!OwnerValid(t)) {
      Free(slot);
      return;
    }
    Resume(slot);
  }

  // Resumes the entries of `list` (all of them, or with `earlierFramesOnly`
  // those awaited before this frame); entries added meanwhile wait for the
  // next run. Lists are in the order awaited, so also in frame order.
  void RunList(std::vector<ListEntry>& list, WaitKind kind, bool earlierFramesOnly) {
    if (list.empty()) return;
    std::vector<ListEntry> walk = std::move(list);
    list = std::move(spare_);
    list.clear();
    std::size_t due = walk.size();
    if (earlierFramesOnly) {
      const std::int64_t frame = Time::frameCount();
      while (due > 0 && walk[due - 1].frame >= frame) --due;
      list.assign(walk.begin() + static_cast<std::ptrdiff_t>(due), walk.end());
    }
    for (std::size_t i = 0; i < due; ++i) ResumeEntry(walk[i].slot, walk[i].generation, kind);
    walk.clear();
    spare_ = std::move(walk);
  }

  void RunTimers(TimerQueue& q, WaitKind kind, double now) {
    const std::int64_t frame = Time::frameCount();
    if (!q.fresh.empty()) {
      std::size_t kept = 0;
      for (const TimerEntry& e : q.fresh) {
        if (e.frame >= frame) {
          q.fresh[kept++] = e;
        } else {
          q.heap.push_back(e);
          std::push_heap(q.heap.begin(), q.heap.end(), Later);
        }
      }
      q.fresh.resize(kept);
    }
    if (q.stale > 64 && q.stale * 2 > q.heap.size()) {
      std::erase_if(q.heap, [&](const TimerEntry& e) {
        const Task& t = tasks_[e.slot];
        return !t.live || t.generation != e.generation || t.wait != kind;
      });
      std::make_heap(q.heap.begin(), q.heap.end(), Later);
      q.stale = 0;
    }
    // Routines resumed here park new waits in `fresh`, so this ends.
    while (!q.heap.empty() && q.heap.front().wake <= now + kWakeTolerance) {
      const TimerEntry e = q.heap.front();
      std::pop_heap(q.heap.begin(), q.heap.end(), Later);
      q.heap.pop_back();
      ResumeEntry(e.slot, e.generation, kind);
    }
  }

  void RunConditions() {
    if (conditions_.empty()) return;
    const std::int64_t frame = Time::frameCount();
    std::vector<ListEntry> walk = std::move(conditions_);
    conditions_.clear();
    std::vector<ListEntry> waiting = std::move(spare_);
    waiting.clear();
    for (const ListEntry& e : walk) {
      Task& t = tasks_[e.slot];
      if (!t.live || t.generation != e.generation || t.wait != WaitKind::Condition) continue;
      // A predicate may read its owner, so a stopped one is not asked.
      if (!OwnerValid(t)) {
        Free(e.slot);
        continue;
      }
      // The predicate may stop or start routines; look the task up again after.
      const bool go = e.frame < frame && t.conditionSatisfied(t.conditionContext);
      if (go) {
        ResumeEntry(e.slot, e.generation, WaitKind::Condition);
      } else if (IsLive({e.slot, e.generation})) {
        waiting.push_back(e);
      }
    }
    // Still waiting first, in their order, then the ones parked meanwhile.
    waiting.insert(waiting.end(), conditions_.begin(), conditions_.end());
    conditions_ = std::move(waiting);
    walk.clear();
    spare_ = std::move(walk);
  }

  void SweepOwners() {
    // Backwards: stopping an owner's routines removes its entry by swapping
    // the last one in, which has been checked already.
    for (std::size_t i = owners_.size(); i-- > 0;) {
      if (i >= owners_.size()) continue;
      const OwnerEntry& e = owners_[i];
      const Component* c = Ref<Component>::FromId(e.id).Get();
      if (!c || c->RoutineEpoch() != e.epoch) StopOwner(static_cast<std::uint32_t>(i));
    }
  }

  void RunRoutineWalk() {
    SweepOwners();
    RunTimers(scaled_, WaitKind::Scaled, Time::time());
    RunTimers(realtime_, WaitKind::Realtime, Time::unscaledTime());
    RunList(nextFrame_, WaitKind::NextFrame, true);
    RunConditions();
  }

  std::vector<Task> tasks_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveCount_ = 0;
  std::vector<OwnerEntry> owners_;
  std::unordered_map<ObjectId, std::uint32_t> ownerIndex_;

  TimerQueue scaled_;
  TimerQueue realtime_;
  std::uint64_t nextOrder_ = 0;
  std::vector<ListEntry> nextFrame_;
  std::vector<ListEntry> conditions_;
  std::vector<ListEntry> endOfFrame_;
  std::vector<ListEntry> nextStep_;
  std::vector<ListEntry> spare_;  // reused walk buffer: no allocation per frame
  double frameTime_ = 0.0;
};

}  // namespace

RoutineHandle::operator bool() const { return Scheduler::Get().IsLive(*this); }

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  if (!routine.handle_) return {};
  if (!owner.isActiveAndEnabled()) {
    // Nothing would stop it: deactivation and disabling have already happened.
    log::Error("Routine not started: its component on \"{}\" is inactive or disabled",
               owner.sceneObject().name());
    return {};
  }
  return Scheduler::Get().Start(owner, std::exchange(routine.handle_, {}));
}

void StopRoutine(RoutineHandle handle) { Scheduler::Get().Stop(handle); }

void StopAllRoutines(Component& owner) {
  owner.StopAllRoutines();
  Scheduler::Get().StopOwnedBy(owner.Id());
}

std::size_t RunningRoutineCount() { return Scheduler::Get().LiveCount(); }

namespace detail {

void Suspend(std::uint32_t task, std::coroutine_handle<> at, const WaitRequest& request) {
  Scheduler::Get().Suspend(task, at, request);
}

bool MayContinue(std::uint32_t task) { return Scheduler::Get().MayContinue(task); }

void Fail(std::uint32_t task) noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("Routine stopped by an exception: {}", e.what());
  } catch (...) {
    log::Error("Routine stopped by an exception");
  }
  Scheduler::Get().Fail(task);
}

}  // namespace detail
}  // namespace platform
