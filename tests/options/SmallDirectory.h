/*
 * Turns ServerLine rows into semicolon-separated directory lines, one per row, so tests state only
 * the country, state, host and the two flags.
 */
#pragma once
// Time-server directory lines for tests, in the one-line text form (layout 1).

#include <string>
#include <vector>

namespace korvane {

// Both flags default to true, so rows name only what differs.
struct ServerLine {
    std::string country;
    std::string state;
    std::string host;
    bool enabled = true;
    bool sntp = true;
};

inline std::string directoryText(const std::vector<ServerLine>& lines) {
    std::string text;
    for (const ServerLine& line : lines) {
        // Every line has 33 fields, and the ones not set here stay empty.
        std::vector<std::string> fields(33);
        fields[0] = "1";
        // True flags are written as "-1" and false ones as "0".
        fields[1] = line.enabled ? "-1" : "0";
        fields[2] = line.country;
        fields[3] = line.state;
        fields[5] = line.host;
        fields[6] = "1";
        // The area, policy and contact are derived from the host, so tests can predict the notes.
        fields[9] = line.host + " area";
        fields[10] = "Open access";
        fields[11] = "ops@" + line.host;
        fields[21] = line.sntp ? "-1" : "0";
        fields[27] = fields[31] = fields[32] = "0";
        for (std::size_t i = 0; i < fields.size(); ++i)
            text += (i ? ";" : "") + fields[i];
        text += "\n";
    }
    return text;
}

} // namespace korvane
