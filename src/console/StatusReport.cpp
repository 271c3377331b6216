/*
 * Builds the status report from the sampler's readings. statusFigures pairs each reported item
 * with its current popup caption and reading, statusLines lays the figures out as popup-style
 * lines, and statusJson writes them as one JSON object with optional top-process lists. jsonString
 * and hexBytes let mount points holding any bytes appear in valid JSON, the first replacing
 * ill-formed bytes, the second giving their exact hex.
 */
#include "console/StatusReport.h"

#include "core/Conversions.h"
#include "core/Utf8.h"
#include "items/MonitoredItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane {

namespace {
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
        // Two digits and the terminating NUL fill the buffer; byte 0xE9 gives e9.
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        hex += digits;
    }
    return hex;
}

std::string_view unitName(ItemUnit unit) {
    // Only called for items not in percent, so any unit other than Celsius is named
    // bytesPerSecond.
    return unit == ItemUnit::Celsius ? "celsius" : "bytesPerSecond";
}
} // namespace

std::vector<StatusFigure> statusFigures(ItemSampler& sampler, int windowsVersionIndex,
                                        const std::vector<FixedDrive>& drives, AbsentItems absent) {
    // Only the items present here are read, and readings runs in step with items. For Unread the
    // reported list is built again with both presence flags set, so items this machine lacks
    // appear too.
    const auto items = existingItems(drives, sampler.presence(windowsVersionIndex));
    const auto readings = sampler.read(items);
    const auto reported = absent == AbsentItems::Omitted
                              ? items
                              : existingItems(drives, {windowsVersionIndex, true, true});
    std::vector<StatusFigure> figures;
    std::size_t next = 0; // in `items`, a subsequence of `reported`
    // items is an ordered subsequence of reported, so one forward index matches them: with
    // reported cpu, battery, network and items cpu, network, cpu and network take readings 0 and 1
    // while battery gets an empty reading with text n/a.
    for (const CatalogueItem& item : reported) {
        const bool present = next < items.size() && items[next].id == item.id;
        figures.push_back(
            {item, captionsOf(item, sampler.battery().state).popup,
             present ? readings[next++] : ItemReading{item.id, std::nullopt, std::nullopt, "n/a"}});
    }
    return figures;
}

// Figures in a unit ("840 KB/s", "54 °C") end in one column, as a table's; the per
// cents keep the popup's lines.
std::vector<std::string> statusLines(const std::vector<StatusFigure>& figures) {
    // The unit column is at least 4 wide and widens to the widest non-percent reading: 840 KB/s, 8
    // columns, pads every unit line to 8.
    int unitWidth = 4; // as the popup's
    for (const auto& figure : figures)
        if (figure.item.unit != ItemUnit::Percent)
            unitWidth = std::max(unitWidth, static_cast<int>(textColumns(figure.reading.text)));
    std::vector<std::string> lines;
    for (const auto& figure : figures)
        lines.push_back(figure.item.unit == ItemUnit::Percent
                            ? popupLine(figure.popupCaption, figure.reading.text)
                            : paddedLine(figure.popupCaption, figure.reading.text, unitWidth));
    return lines;
}

namespace {
std::string topJson(const std::vector<ProcessFigure>& figures, std::string_view amountName,
                    bool whole) {
    std::string json = "[";
    // Memory amounts are written whole; CPU percents are rounded to one decimal, 12.345 becoming
    // 12.3.
    for (std::size_t i = 0; i < figures.size(); ++i)
        json += std::string(i ? "," : "") + "{\"name\":" + jsonString(figures[i].name) + ",\"" +
                std::string(amountName) + "\":" +
                (whole ? std::to_string(static_cast<std::uint64_t>(figures[i].amount))
                       : shortestText(std::round(figures[i].amount * 10) / 10)) +
                "}";
    return json + "]";
}
} // namespace

std::string statusJson(const std::string& time, const std::string& processor,
                       const std::vector<StatusFigure>& figures,
                       const std::optional<TopLists>& top) {
    std::string json = "{\"time\":" + jsonString(time) + ",\"processor\":" + jsonString(processor) +
                       ",\"items\":[";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const StatusFigure& figure = figures[i];
        json += (i ? ",{" : "{");
        const CatalogueItem& item = figure.item;
        const Figure percent = figure.reading.percent;
        const auto& amount = figure.reading.amount;
        json += "\"id\":" + jsonString(item.reportId);
        json += ",\"item\":" + jsonString(item.statusName);
        if (item.driveLetter) {
            json += ",\"letter\":" + jsonString(std::string(1, item.driveLetter));
            json += ",\"mountPoint\":" + jsonString(item.mountPoint);
            // The exact name, for a mount point that U+FFFD stands in for.
            if (!isUtf8(item.mountPoint))
                json += ",\"mountPointBytes\":\"" + hexBytes(item.mountPoint) + "\"";
        }
        // Percent items carry no unit amount; the others write theirs under the unit's name, or
        // null when unread.
        if (item.unit != ItemUnit::Percent)
            json += ",\"" + std::string(unitName(item.unit)) +
                    "\":" + (amount ? shortestText(*amount) : "null");
        json += ",\"percent\":" + (percent ? std::to_string(*percent) : "null") + "}";
    }
    json += "]";
    if (top)
        json += ",\"top\":{\"cpu\":" + topJson(top->cpu, "percent", false) +
                ",\"memory\":" + topJson(top->memory, "bytes", true) + "}";
    return json + "}";
}

} // namespace korvane
