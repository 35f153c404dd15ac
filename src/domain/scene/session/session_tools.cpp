#include "domain/scene/session/session_tools.h"

#include <algorithm>
#include <map>

#include "domain/scene/session/session_detail.h"
#include "logger/scoped_logger.h"

namespace domain::scene::session::tools {

void Changer::addData(std::unique_ptr<Data>&& data) {
    cache_.addedData.push_back(std::move(data));
}

void Changer::deleteData(std::unique_ptr<Data>&& data) {
    cache_.deletedData.push_back(std::move(data));
}

void Changer::changeData(std::unique_ptr<Data>&& before, std::unique_ptr<Data>&& after) {
    cache_.changedData.emplace_back(std::move(before), std::move(after));
}

void Changer::setInitialData(std::unique_ptr<Data>&& data) {
    cache_.initialData.push_back(std::move(data));
}

DataChanges makeToolDatas(detail::Cache& cache) {
    DataChanges changes;
    changes.reserve(cache.addedData.size() + cache.deletedData.size() + cache.changedData.size());
    for (auto& data : cache.addedData) {
        changes.emplace_back(nullptr, std::move(data));
    }
    for (auto& data : cache.deletedData) {
        changes.emplace_back(std::move(data), nullptr);
    }
    for (auto& pair : cache.changedData) {
        changes.push_back(std::move(pair));
    }
    cache.addedData.clear();
    cache.deletedData.clear();
    cache.changedData.clear();
    return changes;
}

void swapSides(DataChanges& changes) {
    for (auto& [before, after] : changes) {
        std::swap(before, after);
    }
}

void visitTools(const detail::Init& init, const DataChanges& changes, FinalEvent::Reason reason) {
    using Shift = FinalEvent::DataInfo::Shift;
    std::map<std::string, std::vector<FinalEvent::DataInfo>> groups;
    for (const auto& [before, after] : changes) {
        FinalEvent::DataInfo entry;
        if (before && after) {
            entry = {after.get(), Shift::Changed};
        } else if (before) {
            entry = {before.get(), Shift::Deleted};
        } else {
            entry = {after.get(), Shift::Added};
        }
        VK_CHECK(entry.data != nullptr, "data");
        groups[entry.data->name].push_back(entry);
    }
    for (auto& [name, datas] : groups) {
        if (reason == FinalEvent::Reason::Cancel || reason == FinalEvent::Reason::Undo) {
            std::reverse(datas.begin(), datas.end());
        }
        // A failing tool loses its event; the scene and the other tools go on.
        try {
            init.tools->at(name)->onFinalEvent(FinalEvent{reason, std::move(datas)});
        } catch (const std::exception& e) {
            VK_LOG(Error) << "failed at session.tool.FinalEvent: " << name << ":\n" << e.what();
        }
    }
}

}  // namespace domain::scene::session::tools
