#include "console/StatusReport.h"

#include "core/Conversions.h"
#include "core/Utf8.h"
#include "metrics/BatteryReading.h"
#include "state/MonitoredItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane {

namespace {
// "System resources:" -> "System resources".
std::string trimmedCaption(std::string_view caption) {
    return std::string(caption.ends_with(':') ? caption.substr(0, caption.size() - 1) : caption);
}

// A JSON string: quotes, backslashes and control characters escaped, and every byte
// that is not part of well-formed UTF-8 written as U+FFFD (mount points are outside
// input and may hold any byte but NUL), so the output is always valid JSON.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        const char c = text.front();
        if (length == 0) {
            quoted += "\\ufffd";
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += text.substr(0, length);
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return quoted + "\"";
}

// The bytes of `text` in hexadecimal, two lower-case digits each.
std::string hexBytes(std::string_view text) {
    std::string hex;
    for (const char c : text) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        hex += digits;
    }
    return hex;
}

Figure resourceFigure(ResourceMeter& meter, ResourceHeap heap) {
    const auto level = meter.level(heap);
    return level ? Figure(static_cast<std::int16_t>(*level)) : std::nullopt;
}
} // namespace

std::vector<StatusFigure> statusFigures(CpuSampler& cpu, StatusSources sources,
                                        int windowsVersionIndex,
                                        const std::vector<FixedDrive>& drives,
                                        ExtraReadings& extras) {
    const auto items = fixedItems();
    std::vector<StatusFigure> figures;
    const auto add = [&](std::string_view caption, Figure figure, std::string item) {
        StatusFigure added;
        added.popupCaption = caption;
        added.figure = figure;
        added.item = std::move(item);
        figures.push_back(std::move(added));
    };

    add(items[kCpuActivity].captions.popup, static_cast<std::int16_t>(std::max(0, cpu.Query())),
        "CPU activity");
    const auto memory = sources.memory.read();
    add(items[kPhysicalMemory].captions.popup,
        memory ? Figure(static_cast<std::int16_t>(memory->memoryLoad)) : std::nullopt,
        "Physical memory");
    add(items[kVirtualMemory].captions.popup, memory ? virtualMemoryUsage(*memory) : std::nullopt,
        "Virtual memory");
    const auto battery = readBattery(sources.power.read());
    for (const auto index : {kSystemResources, kGdiResources, kUserResources})
        if (itemExists(index, windowsVersionIndex, battery.present))
            add(items[index].captions.popup,
                resourceFigure(sources.resources,
                               static_cast<ResourceHeap>(index - kSystemResources)),
                trimmedCaption(items[index].captions.monitor));
    if (itemExists(kBatteryStatus, windowsVersionIndex, battery.present))
        add(batteryCaptions(battery.state).popup, battery.percent, "Battery");
    const auto addDrive = [&](char letter, const std::string& mountPoint,
                              std::string_view caption) {
        add(caption, driveUsage(sources.disks, mountPoint), "Drive");
        figures.back().driveLetter = letter;
        figures.back().mountPoint = mountPoint;
    };
    addDrive('C', "/", items[kCDrive].captions.popup);
    for (const auto& drive : drives)
        addDrive(drive.letter, drive.mountPoint, driveCaptions(drive.letter).popup);
    const bool sensor = extras.temperatureSensorPresent();
    // Unprimed, a reading gives no rate: a status bar's quick call reads no interface.
    extras.refresh(extras.networkPrimed(), sensor);
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        if (!extraItemExists(extra, sensor))
            continue;
        const ExtraItemInfo& info = extraItems()[extra];
        const ExtraFigure figure = extras.figure(extra);
        add(info.captions.popup, figure.percent, std::string(info.name));
        figures.back().unit = extra == kCpuTemperature ? "celsius" : "bytesPerSecond";
        // Whole bytes; the sensor's fractions of a degree as they come.
        if (figure.percent)
            figures.back().amount =
                extra == kCpuTemperature ? figure.value : std::round(figure.value);
        figures.back().amountText = figure.text;
    }
    return figures;
}

std::vector<std::string> statusLines(const std::vector<StatusFigure>& figures) {
    std::vector<std::string> lines;
    for (const auto& figure : figures)
        lines.push_back(popupLine(figure.popupCaption, figure.unit.empty()
                                                           ? valueText(figure.figure)
                                                           : figure.amountText));
    return lines;
}

std::string statusJson(const std::string& processor, const std::vector<StatusFigure>& figures) {
    std::string json = "{\"processor\":" + jsonString(processor) + ",\"items\":[";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const StatusFigure& figure = figures[i];
        json += (i ? ",{" : "{");
        json += "\"item\":" + jsonString(figure.item);
        if (figure.driveLetter) {
            json += ",\"letter\":" + jsonString(std::string(1, figure.driveLetter));
            json += ",\"mountPoint\":" + jsonString(figure.mountPoint);
            // The exact name, for a mount point that U+FFFD stands in for.
            if (!isUtf8(figure.mountPoint))
                json += ",\"mountPointBytes\":\"" + hexBytes(figure.mountPoint) + "\"";
        }
        if (!figure.unit.empty())
            json += ",\"" + figure.unit +
                    "\":" + (figure.amount ? shortestText(*figure.amount) : "null");
        json += ",\"percent\":" + (figure.figure ? std::to_string(*figure.figure) : "null") + "}";
    }
    return json + "]}";
}

} // namespace korvane
