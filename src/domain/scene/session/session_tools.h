#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace domain::scene::events {
struct Modify_scene;
}

namespace domain::scene::session {

namespace detail {
struct Cache;
struct Init;
}  // namespace detail

namespace tools {

// Base of the data a session tool keeps next to the scene; owned by unique pointer.
class Data {
public:
    Data(std::string_view name, int kind) : name(name), kind(kind) {}
    virtual ~Data() = default;

    // The name of the session tool the data belong to.
    std::string name;
    // Chosen by the tool; not read by the session.
    int kind;
};

// Records the tool data changes of one session.
class Changer {
public:
    explicit Changer(detail::Cache& cache) : cache_(cache) {}

    void addData(std::unique_ptr<Data>&& data);
    void deleteData(std::unique_ptr<Data>&& data);
    void changeData(std::unique_ptr<Data>&& before, std::unique_ptr<Data>&& after);
    // Registers a tool's data as they were before the session changed them; the tool's
    // onFinish receives it when the session finishes.
    void setInitialData(std::unique_ptr<Data>&& data);

private:
    detail::Cache& cache_;
};

// The event a tool receives before a session's final event is built.
struct PreliminaryEvent {
    const events::Modify_scene& event;
    Changer& changer;
};

// The changes of one tool's data at the end of a session, its cancel, undo or redo.
struct FinalEvent {
    enum class Reason : int { Cancel = 0, Finish = 1, Undo = 2, Redo = 3 };
    struct DataInfo {
        // 0: make the data present; 1: remove it; 2: let it replace the previous version.
        enum class Shift : int { Added = 0, Deleted = 1, Changed = 2 };
        const Data* data = nullptr;
        Shift shift = Shift::Added;
    };

    Reason reason = Reason::Finish;
    std::vector<DataInfo> datas;
};

// A tool whose own state follows the scene's sessions, undo and redo.
class Tool {
public:
    virtual ~Tool() = default;
    virtual void onPreliminaryEvent(const PreliminaryEvent& event) = 0;
    virtual void onFinalEvent(const FinalEvent& event) = 0;
    // Receives data registered with setInitialData when the session finishes.
    virtual void onFinish(std::unique_ptr<Data>& initial, Changer& changer) = 0;
};

// A change: (before, after); null before for an addition, null after for a deletion.
using DataChange = std::pair<std::unique_ptr<Data>, std::unique_ptr<Data>>;
using DataChanges = std::vector<DataChange>;

// The cache's added, deleted and changed data as one list (added, then deleted, then
// changed, each in recording order); empties those three lists.
DataChanges makeToolDatas(detail::Cache& cache);
// Exchanges before and after of every change, so that each change undoes itself.
void swapSides(DataChanges& changes);
// Delivers each registered tool its changes, tools in name order; for cancel and undo
// the changes of each tool come in reverse order. A tool that fails is logged at Error
// with its name and the others still receive their events.
void visitTools(const detail::Init& init, const DataChanges& changes, FinalEvent::Reason reason);

}  // namespace tools
}  // namespace domain::scene::session
