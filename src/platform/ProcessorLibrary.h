#pragma once
// A processor-identification library some systems install: a name and a raw speed
// text such as "2394MHz" or "2.4G".

#include <string>

namespace korvane {

class ProcessorLibrary {
public:
    virtual ~ProcessorLibrary() = default;
    virtual std::string processorName() = 0;
    virtual std::string rawSpeed() = 0;
};

} // namespace korvane
