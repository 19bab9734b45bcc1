#pragma once
// A mix-in for frames that draw the host highlight of their parameters themselves: the list of
// highlighted parameter ids with their colour indices, read by the owner while it draws.
#include <cstdint>
#include <vector>

class Frame;

class ParameterHiliteAwareFrame {
public:
    struct Hilite {
        std::uint32_t id;
        std::int32_t colourIndex;
    };

    explicit ParameterHiliteAwareFrame(Frame* owner) : mOwner(owner) {}

    // Both redraw the owner.
    void AddHilite(std::uint32_t id, std::int32_t colourIndex);
    void RemoveHilite(std::uint32_t id);

    const std::vector<Hilite>& GetHilites() const { return mHilites; }
    // The colour index of a highlighted id, or -1.
    std::int32_t FindHilite(std::uint32_t id) const;
    // Whether the id is highlighted, and in which colour.
    bool FindHilite(std::uint32_t id, std::int32_t& colourIndex) const;

protected:
    ~ParameterHiliteAwareFrame() = default;

private:
    void Erase(std::uint32_t id);

    std::vector<Hilite> mHilites;
    Frame* mOwner;
};
