#pragma once
// Reads SkinRegions.csv: one region of the skin per line, "name,x,y,w,h,rule,meaning"; lines
// starting with '#' and the heading line are skipped. Header-only: the generator draws the
// review picture from it and the tests check the embedded skin against it.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Artwork {

struct SkinRegion {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string rule;
    std::string meaning;
};

inline std::vector<SkinRegion> LoadSkinRegions(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<SkinRegion> regions;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (line.empty() || line[0] == '#' || line.rfind("name,", 0) == 0)
            continue;
        std::istringstream in(line);
        SkinRegion r;
        std::string x, y, w, h;
        if (!std::getline(in, r.name, ',') || !std::getline(in, x, ',') || !std::getline(in, y, ',') ||
            !std::getline(in, w, ',') || !std::getline(in, h, ',') || !std::getline(in, r.rule, ','))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected name,x,y,w,h,rule,meaning");
        std::getline(in, r.meaning);
        try {
            r.x = std::stoi(x);
            r.y = std::stoi(y);
            r.w = std::stoi(w);
            r.h = std::stoi(h);
        } catch (const std::exception&) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": bad number");
        }
        regions.push_back(r);
    }
    return regions;
}

} // namespace Artwork
