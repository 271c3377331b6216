#include "platform/linux/LinuxNetworkCounters.h"

#include "core/Conversions.h"
#include "platform/linux/FileText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

namespace korvane {

namespace {
namespace fs = std::filesystem;

constexpr long long kLoopbackType = 772;    // ARPHRD_LOOPBACK
constexpr long long kEthernetType = 1;      // ARPHRD_ETHER
constexpr unsigned long kInterfaceUp = 0x1; // IFF_UP

struct TableRow {
    std::string name;
    std::uint64_t received = 0, sent = 0;
};

// "  eth0: 1244 41 0 0 0 0 0 0 1760 22 ...": bytes received first, bytes sent ninth.
std::optional<TableRow> parseRow(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    TableRow row{std::string(trimBlanks(line.substr(0, colon)))};
    const char* next = line.data() + colon + 1;
    const char* end = line.data() + line.size();
    for (int field = 0; field <= 8; ++field) {
        while (next < end && *next == ' ')
            ++next;
        std::uint64_t value = 0;
        const auto [after, error] = std::from_chars(next, end, value);
        if (error != std::errc())
            return std::nullopt;
        next = after;
        if (field == 0)
            row.received = value;
        else if (field == 8)
            row.sent = value;
    }
    // The kernel allows no such name; it would lead out of /sys/class/net.
    if (row.name.empty() || row.name == "." || row.name == ".." ||
        row.name.find('/') != std::string::npos)
        return std::nullopt;
    return row;
}

std::vector<TableRow> parseTable(const std::string& text) {
    std::vector<TableRow> rows;
    std::size_t position = 0;
    while (position < text.size())
        if (auto row = parseRow(nextLine(text, position)))
            rows.push_back(std::move(*row));
    return rows;
}

bool hasDeviceType(const fs::path& folder) {
    const auto uevent = readFileText(folder / "uevent", KernelFileKind::Value).value_or("");
    return uevent.starts_with("DEVTYPE=") || uevent.find("\nDEVTYPE=") != std::string::npos;
}

// A veth end has no parent device and no device type, and its link index names its
// peer rather than itself. The name is no guide: container managers and network plugins
// choose their own ("veth1a2b", "cali3c4d", "lxc5e6f"), and the test also holds for a
// macvlan, whose traffic the device beneath counts already.
bool isVirtualEthernetPair(const fs::path& folder, long long type) {
    if (type != kEthernetType || fs::exists(folder / "device") || hasDeviceType(folder))
        return false;
    const auto index = readFileNumber(folder / "ifindex");
    const auto link = readFileNumber(folder / "iflink");
    return index && link && *index != *link;
}

bool isLeftOut(const fs::path& folder, const std::string& name) {
    const auto type = readFileNumber(folder / "type").value_or(-1);
    return name == "lo" || type == kLoopbackType || fs::exists(folder / "bridge") ||
           isVirtualEthernetPair(folder, type);
}

bool flagsSayUp(const std::optional<std::string>& text) {
    if (!text)
        return false;
    auto digits = trimBlanks(*text);
    if (digits.starts_with("0x"))
        digits.remove_prefix(2);
    unsigned long flags = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), flags, 16);
    return error == std::errc() && (flags & kInterfaceUp) != 0;
}

// Speed in Mb/s; -1 or 0 (and a read error) where the driver knows none.
std::optional<std::uint64_t> linkSpeed(const fs::path& folder) {
    const auto megabits = readFileNumber(folder / "speed");
    if (!megabits || *megabits <= 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(*megabits) * 1'000'000;
}

// How long the interfaces' states are trusted before their files are read again, unless
// interfaces come or go. A link that goes down meanwhile stops moving its counters, and
// one that comes up is counted from the next check on.
constexpr std::int64_t kStateCheckNanoseconds = 5'000'000'000;

// One interface of the table: whether it is left out, decided when it appears, and for
// the others their state, read at each check. The state files are opened for each read,
// not kept open: a machine may have thousands of interfaces, and the descriptors they
// would hold are the whole program's.
struct Interface {
    Interface(const fs::path& folder, const std::string& name)
        : folder(folder), leftOut(isLeftOut(folder, name)) {}

    // The speed is looked up again only when the state changes, as a new link brings it.
    void check() {
        const std::string state = readFileLine(folder / "operstate").value_or("");
        if (state != lastState) {
            lastState = state;
            speed = linkSpeed(folder);
        }
        up = state == "up" || (state == "unknown" &&
                               flagsSayUp(readFileText(folder / "flags", KernelFileKind::Value)));
    }

    fs::path folder;
    bool leftOut;
    std::string lastState;
    std::optional<std::uint64_t> speed;
    bool up = false;
};
} // namespace

struct LinuxNetworkCounters::Details {
    std::vector<std::string> names; // of the table's last reading, in its order
    std::map<std::string, Interface, std::less<>> interfaces;
    std::optional<std::int64_t> lastCheck; // monotonic nanoseconds

    // Interfaces still there keep what was decided about them.
    void follow(const std::vector<TableRow>& rows, const fs::path& classFolder) {
        std::map<std::string, Interface, std::less<>> next;
        names.clear();
        for (const auto& row : rows) {
            names.push_back(row.name);
            if (auto kept = interfaces.extract(row.name))
                next.insert(std::move(kept));
            else
                next.try_emplace(row.name, classFolder / row.name, row.name);
        }
        interfaces = std::move(next);
    }

    void checkStates(std::int64_t now) {
        for (auto& [name, interface] : interfaces)
            if (!interface.leftOut)
                interface.check();
        lastCheck = now;
    }

    bool checkDue(std::int64_t now) const {
        return !lastCheck || now - *lastCheck >= kStateCheckNanoseconds;
    }

    bool sameNames(const std::vector<TableRow>& rows) const {
        return std::equal(
            names.begin(), names.end(), rows.begin(), rows.end(),
            [](const std::string& name, const TableRow& row) { return name == row.name; });
    }
};

LinuxNetworkCounters::LinuxNetworkCounters(std::filesystem::path root, const Clock& clock)
    : root_(std::move(root)), clock_(clock), table_(root_ / "proc/net/dev", KernelFileKind::Table),
      details_(std::make_unique<Details>()) {}

LinuxNetworkCounters::~LinuxNetworkCounters() = default;

std::optional<NetworkSample> LinuxNetworkCounters::read() {
    const auto text = table_.read();
    if (!text)
        return std::nullopt;
    NetworkSample sample;
    sample.monotonicNanoseconds = clock_.monotonicNanoseconds();
    const auto rows = parseTable(*text);
    const bool namesChanged = !details_->sameNames(rows);
    if (namesChanged)
        details_->follow(rows, root_ / "sys/class/net");
    if (namesChanged || details_->checkDue(sample.monotonicNanoseconds))
        details_->checkStates(sample.monotonicNanoseconds);
    for (const auto& row : rows) {
        const auto& interface = details_->interfaces.find(row.name)->second;
        if (!interface.leftOut && interface.up)
            sample.interfaces.push_back({row.name, row.received, row.sent, interface.speed});
    }
    return sample;
}

} // namespace korvane
