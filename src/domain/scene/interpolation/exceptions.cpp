#include "domain/scene/interpolation/exceptions.h"

#include <fmt/format.h>

namespace domain::scene::interpolation {

temporary_writes_to_regular_data::temporary_writes_to_regular_data(const std::string& dataName,
                                                                   const std::string& writerType)
    : std::runtime_error(fmt::format("temporary graph node writes to non-Temporary data: data \"{}\" written by \"{}\"",
                                     dataName, writerType)) {}

regular_writes_to_static_data::regular_writes_to_static_data(const std::string& dataName, const std::string& writerType)
    : std::runtime_error(
          fmt::format("data graph node writes to Static data: data \"{}\" written by \"{}\"", dataName, writerType)) {}

rig_selector_multi_write::rig_selector_multi_write(int setting)
    : std::runtime_error(fmt::format("rig_selector_multi_write({})", setting)), setting(setting) {}

rig_multi_write::rig_multi_write(int data, std::vector<int> writers, model::Data::Mode mode)
    : std::runtime_error(fmt::format("rig_multi_write({})", data)),
      data(data),
      writers(std::move(writers)),
      mode(mode) {}

interpolation_multi_write::interpolation_multi_write(int id, int frame_no, std::vector<int> writers)
    : std::runtime_error(fmt::format("interpolation_multi_write(id:{},frame_no:{})", id, frame_no)),
      id(id),
      frame_no(frame_no),
      writers(std::move(writers)) {}

interpolation_root_is_changed::interpolation_root_is_changed(int id, int frame_no)
    : std::runtime_error(fmt::format("interpolation_root_is_changed(id:{},frame_no:{})", id, frame_no)),
      id(id),
      frame_no(frame_no) {}

}  // namespace domain::scene::interpolation
