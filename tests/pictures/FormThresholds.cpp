#include "FormThresholds.h"

#include <algorithm>
#include <cstdio>

namespace {
const std::string kFollowing = "_FollowingFacade";

// Up close a window's border in the polygon render lies a few pixels off the mapped one's,
// and a plane meeting it there has no step in the mapped render to be found by: each
// camera's planes at the round tower's 0.92, their mean at 0.95.
const FormThreshold kAtlasLeast = {{0.92, 0.95, 0.95}, 0.95};
// The other forms draw other pictures of rooms (furniture, baked light, night), whose edges
// the polygon rooms do not have: their planes over the cameras tell straight rooms (0.8 and
// more) from bent ones (0.64 at most).
const FormThreshold kOtherPicturesLeast = {{0, 0, 0}, 0.75};

std::string figure(double value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
}  // namespace

const char* const kAtlasFollowingFacade = "VT_DiffuseCube_FullyTexturedRooms_FollowingFacade";

// In its own pictures a form draws what its polygon rooms show, edges and planes alike.
const FormThreshold kOwnPicturesLeast = {{0.95, 0.95, 0.95}, 0.95};

FormThreshold formThreshold(const std::string& material)
{
    const bool following = material.size() > kFollowing.size() &&
                           material.compare(material.size() - kFollowing.size(), kFollowing.size(), kFollowing) == 0;
    const std::string facadeForm = following ? material : material + kFollowing;
    return facadeForm == kAtlasFollowingFacade ? kAtlasLeast : kOtherPicturesLeast;
}

Verdict verdictOf(const FormThreshold& least, const std::vector<std::string>& cameras,
                  const std::vector<Agreement>& figures)
{
    Verdict verdict;
    auto fallsShort = [&](const std::string& text) {
        verdict.holds = false;
        verdict.shortOf += (verdict.shortOf.empty() ? "" : "; ") + text;
    };
    double planes = 0;
    for (size_t c = 0; c < figures.size(); ++c) {
        const Agreement& a = figures[c];
        planes += a.planes / double(figures.size());
        const std::pair<const char*, std::pair<double, double>> measures[] = {
            {"planes", {a.planes, least.eachCamera.planes}},
            {"edges polygon -> mapped", {a.polygonToMapped, least.eachCamera.polygonToMapped}},
            {"edges mapped -> polygon", {a.mappedToPolygon, least.eachCamera.mappedToPolygon}}};
        for (const auto& [name, values] : measures) {
            if (values.first < values.second)
                fallsShort(cameras[c] + ": " + name + " " + figure(values.first) + " < " + figure(values.second));
        }
    }
    if (planes < least.meanPlanes)
        fallsShort("mean planes " + figure(planes) + " < " + figure(least.meanPlanes));
    return verdict;
}

std::string describe(const FormThreshold& least)
{
    std::string text;
    if (least.eachCamera.planes > 0 || least.eachCamera.polygonToMapped > 0 || least.eachCamera.mappedToPolygon > 0)
        text = "every camera planes >= " + figure(least.eachCamera.planes) + ", edges >= " +
               figure(std::min(least.eachCamera.polygonToMapped, least.eachCamera.mappedToPolygon)) + "; ";
    return text + "mean planes >= " + figure(least.meanPlanes);
}
