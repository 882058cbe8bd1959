/*
 * Draws the demo's control window anew each frame and turns what the user does there into calls on
 * the demo or into key events. DemoApplication::drawPanel records the frame time, opens the ImGui
 * frame, places the window and builds a PanelWindow that lives for that one call; its section
 * methods then run in a fixed order, reading the demo as it is at that moment. What must outlast
 * the frame, such as chosen list rows, answers and countdowns, lies in the panel's fields. Buttons
 * that stand for keys only collect events while the sections are drawn; drawPanel hands these over
 * after the window is ended.
 */
#include "demo/DemoApplication.h"

#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include <OgreRenderWindow.h>
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <imgui.h>
#include <iostream>
#include <set>
#include <sstream>

#include "benchmark/BenchmarkRun.h"
#include "benchmark/ResultFile.h"
#include "benchmark/RunTables.h"
#include "demo/DemoKeys.h"
#include "common/ExtendedCatalogue.h"
#include "phases/PhaseSets.h"
#include "model/UserBuildings.h"
#include "rooms/UserRooms.h"
#include "demo/OverlayTexts.h"
#include "export/BuildingExport.h"
#include "export/ExportFolder.h"
#include "input/InputDispatcher.h"
#include "viewer/ViewerKeys.h"
#include "model/BuildingMesh.h"
#include "rooms/RoomBake.h"
#include "rooms/RoomModel.h"
#include "files/OneLineText.h"

namespace {
// The panel stands at the window's right edge, above the frame-rate overlay.
const float panelWidth = 440;
// Pixels left free around the panel; the material list also leaves this much on both sides of the
// whole window.
const float panelMargin = 8;
// Pixels kept clear below the panel, taken off its height in drawPanel.
const float frameStatsHeight = 130;

// The material catalogue's groups, as the program puts the catalogue together.
const char* materialGroup(const std::string& name)
{
    // The groups are tried in the order below and the first that holds the name gives the heading.
    const auto named = [&](const auto& rows) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.materialName == name; });
    };
    if (named(materialCatalogueRows()))
        return "The program's materials";
    if (named(extendedMaterialCatalogueRows()))
        return "Other forms of room shading (extended)";
    if (named(followingFacadeMaterialRows()))
        return "Rooms following the facade (extended)";
    // A name found in none of the three lists lands here, so a further catalogue group needs its
    // own test above or its rows appear under this heading.
    return "The program's own rooms, beside the user's room set";
}

// Callback for ImGui::PlotLines, which hands back the data pointer it was given with an index. A
// deque is not one contiguous array, so the plot cannot read it through a plain float pointer and
// asks for each value here.
float frameTimeAt(void* data, int index)
{
    return (*static_cast<const std::deque<float>*>(data))[size_t(index)];
}

// Shared by the system and the benchmark sections. Times are in milliseconds, and without any
// recorded frame nothing is drawn: the maximum and the average below both need at least one value.
void frameTimeGraph(Panel& panel)
{
    const std::deque<float>& times = panel.frameTimes();
    if (times.empty())
        return;
    const float longest = *std::max_element(times.begin(), times.end());
    float total = 0;
    for (float t : times)
        total += t;
    char caption[96];
    std::snprintf(caption, sizeof caption, "last %.0f s: %.1f ms a frame, longest %.1f ms", Panel::graphSeconds,
                  total / float(times.size()), longest);
    // The scale runs from 0 to 1.2 times the longest frame, so the highest peak stays below the
    // top edge: with a longest frame of 20 ms the top stands at 24 ms. The const_cast only
    // satisfies ImGui's void pointer; the callback casts back to const and writes nothing.
    ImGui::PlotLines("##frame times", frameTimeAt, const_cast<std::deque<float>*>(&times), int(times.size()), 0,
                     caption, 0, longest * 1.2f, ImVec2(ImGui::GetContentRegionAvail().x, 70));
    panel.recordItem("frame times");
}

// Wrapped text in the style's disabled colour. The text goes through "%s", so a percent sign in a
// description is printed and not read as a format, and the pushed colour must be popped or
// everything drawn later would keep it.
void disabledWrapped(const std::string& text)
{
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

std::string keyLabel(const KeyBinding& row)
{
    return keyName(row.key) + (row.trigger == KeyTrigger::held ? " (hold)" : "");
}

// Inside an open list or question: Escape closes it, as in every ImGui program.
void closeOnEscape()
{
    // The false turns key repeat off, so Escape kept down counts once. CloseCurrentPopup acts on
    // the popup being built, which is why this has to be called between its begin and its end.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        ImGui::CloseCurrentPopup();
}

// A combo box whose open list also closes on Escape. After true the caller must call
// ImGui::EndCombo; after false it must not.
bool beginList(const char* label, const char* preview, ImGuiComboFlags flags = 0)
{
    if (!ImGui::BeginCombo(label, preview, flags))
        return false;
    closeOnEscape();
    return true;
}
}

// The panel's window, built each frame from the demo's own state: the catalogues, the
// live-parameter rows, the key table and the phase sets are read, never copied.
struct PanelWindow {
    DemoApplication& demo;
    Panel& panel;
    // Starts empty each frame and is handed over whole at the frame's end, so a button that is no
    // longer held drops out simply by not being inserted again.
    std::set<OIS::KeyCode> heldKeys;
    // Presses and releases in the order they are to happen.
    std::vector<std::pair<OIS::KeyCode, bool>> keyEvents; // key, pressed

    // A row of the key table as a button: held rows hold its key while the button is
    // held; pressed rows press it once. The key goes through the dispatcher like a real
    // one, so the row's owner runs its command.
    void keyButton(const KeyBinding& row, const std::string& id)
    {
        // ImGui shows only what stands before "##" but makes the widget's identity from the whole
        // string, so two rows with the same key label stay separate buttons as long as their ids
        // differ.
        const bool clicked = ImGui::Button((keyLabel(row) + "##" + id).c_str());
        panel.recordItem("key " + id);
        if (row.command == std::string(viewerCommand::quit)) {
            // The one button that ends the program asks first; then it holds the key.
            if (clicked)
                ImGui::OpenPopup("quit");
            // Asked in each frame and not only in that of the click, because the popup has to be
            // rebuilt for as long as it is open. A yes sets a flag that outlives this frame;
            // drawPanel then holds Escape.
            if (confirmed("quit", "Quit Vantorel Demo?", "Quit", "Stay"))
                fields().quitting = true;
            // Leaves before the general handling below, so a click on the quit row sends no key
            // event by itself.
            return;
        }
        if (row.command == std::string(demoCommand::startBenchmark) && !demo.benchmark) {
            // Every phase once takes minutes: the button says how many first.
            const std::string question = "run " + id;
            // The id is part of the popup's name because the same command can have a button both
            // in the key table and in the benchmark section; a shared name would tie two buttons
            // to one question. OpenPopup and the confirmed call must use the same string.
            if (clicked)
                ImGui::OpenPopup(question.c_str());
            if (confirmed(question, "Run every phase once? " + runLength(phaseTable().size()) +
                                        "; Stop or F5 on the panel ends it early.",
                          "Run", "Cancel")) {
                // Press and release go out together, which makes one tap of the key.
                keyEvents.push_back({row.key, true});
                keyEvents.push_back({row.key, false});
            }
            return;
        }
        // The button's life maps to the key's: the frame it goes down sends the press, each frame
        // it stays down keeps the key in heldKeys, and the frame it is let go sends the release.
        // These queries refer to the last ImGui item, so no other widget may be drawn between the
        // button and here.
        if (row.trigger == KeyTrigger::held) {
            if (ImGui::IsItemActivated())
                keyEvents.push_back({row.key, true});
            if (ImGui::IsItemActive())
                heldKeys.insert(row.key);
            if (ImGui::IsItemDeactivated())
                keyEvents.push_back({row.key, false});
        } else if (clicked) {
            keyEvents.push_back({row.key, true});
            keyEvents.push_back({row.key, false});
        }
    }

    // A question asked before an action, with its two answers noted as "<id> yes" and
    // "<id> no"; true in the frame the first is chosen. Escape answers no.
    bool confirmed(const std::string& id, const std::string& question, const char* yes, const char* no)
    {
        // Stays false while the question is open and also when it is closed by the second button
        // or by Escape, so a caller cannot tell "not yet" from "no".
        bool answered = false;
        if (ImGui::BeginPopupModal(id.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            closeOnEscape();
            // The popup sizes itself to its content, so wrapped text needs a width of its own: 28
            // times the font size, which is 364 pixels for a 13 pixel font.
            ImGui::PushTextWrapPos(ImGui::GetFontSize() * 28);
            ImGui::TextUnformatted(question.c_str());
            ImGui::PopTextWrapPos();
            if (ImGui::Button(yes)) {
                answered = true;
                ImGui::CloseCurrentPopup();
            }
            panel.recordItem(id + " yes");
            ImGui::SameLine();
            if (ImGui::Button(no))
                ImGui::CloseCurrentPopup();
            panel.recordItem(id + " no");
            ImGui::EndPopup();
        }
        return answered;
    }

    // A section's header, noted for the tests whether it is open or not; true when open.
    bool section(const std::string& title, ImGuiTreeNodeFlags flags = 0)
    {
        // ImGui itself remembers whether the header is open, under its title. A collapsing header
        // leaves nothing to close, so callers can return at once on false.
        const bool open = ImGui::CollapsingHeader(title.c_str(), flags);
        panel.recordItem("section " + title);
        return open;
    }

    // Room enough right of the fields for the longest label.
    static float labelRoom()
    {
        // Callers pass the result negated to PushItemWidth, where a negative width means "end this
        // far from the right edge". With a widest label of 120 pixels and an inner spacing of 4
        // the fields stop 128 pixels short of it.
        float widest = ImGui::CalcTextSize("Grid size").x;
        for (const LiveParameter& row : liveParameterRows())
            widest = std::max(widest, ImGui::CalcTextSize(row.label.c_str()).x);
        return widest + 2 * ImGui::GetStyle().ItemInnerSpacing.x;
    }

    void scene()
    {
        GridSelection& grid = demo.grid;
        if (!section("Scene", ImGuiTreeNodeFlags_DefaultOpen))
            return;
        // The rows are a call of their own, so a return inside them cannot skip the matching
        // PopItemWidth.
        ImGui::PushItemWidth(-labelRoom());
        sceneRows();
        ImGui::PopItemWidth();
    }

    void sceneRows()
    {
        GridSelection& grid = demo.grid;
        if (beginList("Mesh", grid.currentMeshEntry().displayName.c_str(), ImGuiComboFlags_HeightLarge)) {
            for (size_t i = 0; i < grid.meshCatalogue.size(); ++i) {
                const MeshEntry& row = grid.meshCatalogue[i];
                // The index in the hidden part keeps two meshes with the same display name apart.
                if (ImGui::Selectable((row.displayName + "##mesh" + std::to_string(i)).c_str(),
                                      int(i) == grid.currentMesh)) {
                    // The mesh has to be selected first: followFacade looks at the grid's current
                    // mesh to decide whether the material must change.
                    grid.selectMesh(int(i));
                    followFacade();
                }
                panel.recordItem("mesh " + row.meshFile);
                if (ImGui::IsItemHovered())
                    ImGui::SetTooltip("%s", row.meshFile.c_str());
            }
            ImGui::EndCombo();
        }
        panel.recordItem("mesh");
        // A mesh that does not take the catalogue's materials gets a line of text in place of the
        // list. Its entry must carry a description of its own material, since that is dereferenced
        // here without a test.
        if (!grid.meshUsesMaterials(grid.currentMesh)) {
            ImGui::TextWrapped("Keeps its own material: %s", grid.currentMeshEntry().ownMaterialDescription->c_str());
        } else {
            // Taken before the list is drawn, so in the frame of a new choice the description
            // underneath is still the former material's; the next frame shows the new one.
            const MaterialEntry& current = grid.currentMaterialEntry();
            // The list as wide as the window, its descriptions wrapped inside it.
            const float listWidth = ImGui::GetIO().DisplaySize.x - 2 * panelMargin;
            // Equal lower and upper widths fix the width while the height stays free: a 1280 pixel
            // window gives a list of 1264. The constraint applies to the next window begun, so it
            // must stand directly before the list.
            ImGui::SetNextWindowSizeConstraints(ImVec2(listWidth, 0), ImVec2(listWidth, FLT_MAX));
            if (beginList("Material", current.materialName.c_str(), ImGuiComboFlags_HeightLargest)) {
                const char* group = nullptr;
                for (size_t i = 0; i < grid.materialCatalogue.size(); ++i) {
                    const MaterialEntry& row = grid.materialCatalogue[i];
                    const char* rowGroup = materialGroup(row.materialName);
                    // A heading is drawn whenever the group differs from that of the row before.
                    // This counts on the rows of a group standing together in the catalogue;
                    // scattered rows would repeat their heading.
                    if (!group || std::string(group) != rowGroup) {
                        ImGui::TextDisabled("%s", rowGroup);
                        group = rowGroup;
                    }
                    if (ImGui::Selectable((row.materialName + "##material").c_str(), int(i) == grid.currentMaterial))
                        demo.selectMaterial(int(i));
                    panel.recordItem("material " + row.materialName);
                    ImGui::SameLine();
                    disabledWrapped(row.description);
                    panel.recordItem("material description " + row.materialName);
                }
                ImGui::EndCombo();
            }
            panel.recordItem("material");
            ImGui::TextWrapped("%s", current.description.c_str());
        }
        // The field edits a copy. An entry below 1 is dropped and the next frame shows the grid's
        // real size again, and an unchanged size does not set the grid up anew.
        int size = grid.gridSize;
        if (ImGui::InputInt("Grid size", &size) && size >= 1 && size != grid.gridSize)
            grid.setGridSize(size);
        panel.recordItem("grid size");
        ImGui::Text("Rotation:");
        // The rotation buttons come from the key table, so they show whatever key is bound and act
        // through it. The command serves as their id, which keeps them apart from the same rows in
        // the key section, where the id is the row's number.
        for (const KeyBinding& row : demoKeyBindings()) {
            if (row.command == demoCommand::turnGridLeft || row.command == demoCommand::turnGridRight) {
                ImGui::SameLine();
                keyButton(row, row.command);
                if (ImGui::IsItemHovered())
                    ImGui::SetTooltip("%s", row.help.c_str());
            }
        }
        ImGui::Text("Camera:");
        ImGui::SameLine();
        // Both buttons share one integer and write to it directly: 0 for the orbit, 1 for the free
        // camera.
        ImGui::RadioButton("automatic orbit", &demo.cameraMode.freeCamera, 0);
        panel.recordItem("orbit camera");
        ImGui::SameLine();
        ImGui::RadioButton("free", &demo.cameraMode.freeCamera, 1);
        panel.recordItem("free camera");
    }

    void liveParameters()
    {
        if (!section("Live parameters", ImGuiTreeNodeFlags_DefaultOpen))
            return;
        ShaderParameterSet& parameters = demo.parameters;
        // The rows and parameters.values() run in parallel: row i describes value i. A change to
        // the order of one without the other would put sliders on the wrong values.
        const std::vector<LiveParameter>& rows = liveParameterRows();
        ImGui::PushItemWidth(-labelRoom());
        for (size_t i = 0; i < rows.size(); ++i) {
            const LiveParameter& row = rows[i];
            // Each row has a button labelled "reset", and the pushed uniform name is what tells
            // them apart. The PopID at the end of the loop body must be reached, so the body must
            // not be left early.
            ImGui::PushID(row.uniform.c_str());
            // The widgets edit this copy in place through its float pointer. A row of three
            // components uses all of it, any other only x, and the demo's value changes solely
            // through setVector.
            Ogre::Vector3 value = parameters.values()[i];
            bool changed = false;
            if (row.limits) {
                changed = row.components == 3 ? ImGui::SliderFloat3(row.label.c_str(), value.ptr(), row.limits->lowest,
                                                                    row.limits->highest)
                                              : ImGui::SliderFloat(row.label.c_str(), value.ptr(), row.limits->lowest,
                                                                   row.limits->highest);
            } else {
                // Without limits, a drag: a multiplied value stays above zero, as its keys keep it.
                const float lowest = row.change == HeldKeyChange::multiply ? 0.01f : -FLT_MAX;
                // The change per pixel of dragging grows with the default, but never falls below
                // 0.005: a default of 0.2 gives 0.005 a pixel, a default of 40 gives 0.2.
                const float speed = 0.005f * std::max(1.0f, row.defaultValue.x);
                changed = row.components == 3
                              ? ImGui::DragFloat3(row.label.c_str(), value.ptr(), speed, lowest, FLT_MAX)
                              : ImGui::DragFloat(row.label.c_str(), value.ptr(), speed, lowest, FLT_MAX);
            }
            panel.recordItem("parameter " + row.uniform);
            if (changed)
                parameters.setVector(row.uniform, value);
            std::ostringstream about;
            about << "default " << row.defaultValue.x;
            if (row.components == 3)
                about << ", " << row.defaultValue.y << ", " << row.defaultValue.z;
            if (row.limits)
                about << "; from " << row.limits->lowest << " to " << row.limits->highest;
            about << "; " << row.keyHelp;
            // Such a row can still be moved and its value is still stored; the remark tells the
            // user why the picture does not answer.
            if (!parameters.declaresParameter(row.uniform))
                about << " (not taken by this material)";
            if (ImGui::SmallButton("reset"))
                parameters.setVector(row.uniform, row.defaultValue);
            panel.recordItem("reset " + row.uniform);
            ImGui::SameLine();
            disabledWrapped(about.str());
            ImGui::PopID();
        }
        ImGui::PopItemWidth();
    }

    void keys()
    {
        if (!section("Keys"))
            return;
        const KeyBindings& table = programKeyBindings();
        // ImGui returns false when the table is not to be drawn, and EndTable may be called only
        // after true.
        if (!ImGui::BeginTable("keys", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit))
            return;
        // The help takes what is left of the width, wrapped: its end tells rows apart.
        ImGui::TableSetupColumn("key");
        ImGui::TableSetupColumn("where");
        ImGui::TableSetupColumn("help", ImGuiTableColumnFlags_WidthStretch);
        for (size_t i = 0; i < table.size(); ++i) {
            const KeyBinding& row = table[i];
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // The row's index is the id, so several rows bound to the same key still get distinct
            // buttons.
            keyButton(row, std::to_string(i));
            ImGui::TableNextColumn();
            ImGui::TextDisabled("%s", contextName(row.context));
            ImGui::TableNextColumn();
            ImGui::TextWrapped("%s", row.help.c_str());
            panel.recordItem("key help " + std::to_string(i));
        }
        ImGui::EndTable();
    }

    void system()
    {
        if (!section("What it runs on"))
            return;
        Ogre::RenderSystem* renderer = demo.root->getRenderSystem();
        const Ogre::RenderSystemCapabilities* capabilities = renderer->getCapabilities();
        ImGui::Text("%s", renderer->getName().c_str());
        // The renderer may have no capabilities to report, in which case the device line is left
        // out.
        if (capabilities)
            ImGui::Text("%s, driver %s", capabilities->getDeviceName().c_str(),
                        capabilities->getDriverVersion().toString().c_str());
        ImGui::Text("Window %u x %u", demo.window->getWidth(), demo.window->getHeight());
        const std::deque<float>& times = panel.frameTimes();
        // The newest time is at the back of the deque. A time of 16 ms reads as 62.5 frames a
        // second, and a time of zero gives 0 and no division.
        if (!times.empty())
            ImGui::Text("Frame time now %.1f ms (%.1f frames a second)", times.back(),
                        times.back() > 0 ? 1000 / times.back() : 0.0f);
        const Ogre::RenderTarget::FrameStats& stats = demo.window->getStatistics();
        ImGui::Text("%zu triangles in %zu batches", stats.triangleCount, stats.batchCount);
        frameTimeGraph(panel);
        // The page's texts are put together only while this node is open. They are drawn
        // unformatted, so percent signs in them need no care.
        if (ImGui::TreeNode("Information page (F1 details)")) {
            const OverlayTexts texts = informationTexts({1, demo.grid, demo.cameraMode.freeCamera,
                                                         demo.parameters.values(), demo.parameters.declaredRows(),
                                                         demo.roomSetText});
            ImGui::TextUnformatted(texts.first.c_str());
            ImGui::Separator();
            ImGui::TextUnformatted(texts.second.c_str());
            ImGui::TreePop();
        }
    }

    std::vector<BenchmarkPhase> phaseTable() const
    {
        // Built from the demo's current meshes and materials on each call. Phase numbers elsewhere
        // in this struct are indices into such a table.
        return makePhaseTable(demo.benchmarkMeshes(), demo.materialNames(), demo.buildingMaterialNames());
    }

    std::vector<BenchmarkRatio> ratioTable(const std::vector<BenchmarkPhase>& table) const
    {
        // The extended forms count as present when the first of their rows is in the grid's
        // catalogue; materialRowNamed answers below zero for a name it lacks. Without them the
        // ratios are made with an empty list of goals. A ratio refers to its two phases by index,
        // so it belongs to the table passed in.
        const bool extended = demo.grid.materialRowNamed(extendedMaterialCatalogueRows().front().materialName) >= 0;
        return makeRatioTable(table, extended ? extendedMaterialGoals() : std::vector<MaterialFrameRateGoal>());
    }

    // "12 phases, about 2 minutes"
    static std::string runLength(size_t phases)
    {
        // Part minutes are rounded up. If a phase took 10 seconds, 5 phases would read "5 phases,
        // 50 seconds", 12 would read "about 2 minutes" and 13, being 130 seconds, "about 3
        // minutes".
        const double minutes = double(phases) * benchmarkPhaseSeconds / 60;
        char text[64];
        if (minutes < 1)
            std::snprintf(text, sizeof text, "%zu phases, %.0f seconds", phases, minutes * 60);
        else
            std::snprintf(text, sizeof text, "%zu phases, about %.0f minutes", phases, std::ceil(minutes));
        return text;
    }

    void benchmark()
    {
        if (!section("Benchmark"))
            return;
        // During a run this section shows only the progress and the stop button, and nothing from
        // which another run could be started.
        if (demo.benchmark) {
            const bool stop = ImGui::Button("Stop");
            panel.recordItem("stop benchmark");
            // The return matters: the lines below dereference demo.benchmark, which must not be
            // relied on once the run has been stopped.
            if (stop) {
                demo.stopBenchmark();
                return;
            }
            ImGui::SameLine();
            disabledWrapped("(or F5) ends the run: the phases finished are kept, as when the program quits");
            const BenchmarkRun& run = *demo.benchmark;
            // At least 1, so the bar's fraction never divides by zero. Phases count from zero
            // inside and from one on screen: with phase 3 of 12 the bar stands at a quarter and
            // reads "phase 4 of 12".
            const int count = std::max(1, int(run.getPhaseCount()));
            const int phase = std::clamp(int(run.getPhase()), 0, count);
            ImGui::ProgressBar(float(phase) / float(count), ImVec2(-1, 0),
                               ("phase " + std::to_string(phase + 1) + " of " + std::to_string(count)).c_str());
            // The run's own progress text, as the information overlay shows it.
            ImGui::TextUnformatted(
                Ogre::OverlayManager::getSingleton().getOverlayElement("HUD/Materials")->getCaption().asUTF8_c_str());
            frameTimeGraph(panel);
            return;
        }
        const std::vector<BenchmarkPhase> table = phaseTable();
        const std::vector<BenchmarkRatio> ratios = ratioTable(table);
        for (const KeyBinding& row : demoKeyBindings()) {
            if (row.command == demoCommand::startBenchmark) {
                keyButton(row, "benchmark");
                ImGui::SameLine();
                ImGui::TextUnformatted(("every phase once: " + runLength(table.size())).c_str());
            }
        }
        const std::vector<std::string> sets = phaseSetNames();
        std::vector<std::string> lengths;
        for (const std::string& name : sets)
            lengths.push_back(runLength(namedPhaseSet(table, ratios, name).size()));
        // The remembered choice is an index, brought back into range in case there are fewer sets
        // than when it was made. There must be at least one set, as the upper bound would
        // otherwise lie below the lower.
        fields().phaseSet = std::clamp(fields().phaseSet, 0, int(sets.size()) - 1);
        // Fixed for the rest of this frame. A choice in the list writes to the fields and takes
        // effect in the next frame, so the label, the length and the run button below agree with
        // one another.
        const size_t chosen = size_t(fields().phaseSet);
        ImGui::SetNextItemWidth(150);
        // Kept in a variable so that the box is noted whether its list is open or not.
        const bool choosing = beginList("##phase set", sets[chosen].c_str());
        panel.recordItem("phase set");
        if (choosing) {
            for (size_t i = 0; i < sets.size(); ++i) {
                if (ImGui::Selectable(sets[i].c_str(), i == chosen))
                    fields().phaseSet = int(i);
                panel.recordItem("phase set " + sets[i]);
                ImGui::SameLine(110);
                ImGui::TextDisabled("%s", lengths[i].c_str());
            }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        const size_t phases = namedPhaseSet(table, ratios, sets[chosen]).size();
        // A set of up to 60 seconds starts with the click; a longer one only opens the question,
        // which is drawn further down in each frame and starts the run on its yes.
        if (ImGui::Button("Run the phase set")) {
            // Over a minute: asked once.
            if (double(phases) * benchmarkPhaseSeconds > 60)
                ImGui::OpenPopup("run set");
            else
                startPhaseSet(sets[chosen]);
        }
        panel.recordItem("run phase set");
        ImGui::TextDisabled("%s", lengths[chosen].c_str());
        panel.recordItem("phase set length");
        if (confirmed("run set", "Run the phase set " + sets[chosen] + "? " + lengths[chosen] +
                                     "; Stop or F5 on the panel ends it early.",
                      "Run", "Cancel"))
            startPhaseSet(sets[chosen]);
        // A run stopped before its first phase was finished has no measurements, but the second
        // condition still lets the panel say that it was stopped.
        if (!fields().lastRun.empty() || fields().lastRunStopped)
            lastRunTable();
    }

    void startPhaseSet(const std::string& name)
    {
        const std::vector<BenchmarkPhase> table = phaseTable();
        const std::vector<BenchmarkRatio> ratios = ratioTable(table);
        BenchmarkSchedule schedule{namedPhaseSet(table, ratios, name), 1};
        // An empty set starts nothing and leaves the table files as they are.
        if (schedule.phases.empty())
            return;
        writeRunTables(table, ratios, schedule.phases);
        demo.beginBenchmark(schedule);
    }

    // The ratios whose two phases the last run measured, against their goals.
    void lastRunTable()
    {
        const std::vector<BenchmarkPhase> table = phaseTable();
        // Frames per second by phase number, with zero meaning "not measured". A phase number
        // outside the table is skipped; a negative one turns into a huge size_t and fails the same
        // test.
        std::vector<double> rates(table.size(), 0);
        for (const BenchmarkRun::MeasuredPhase& measured : fields().lastRun) {
            if (size_t(measured.phase) < rates.size() && measured.countedSeconds > 0)
                rates[size_t(measured.phase)] = measured.frames / measured.countedSeconds;
        }
        ImGui::Text("Last run: %zu phases%s", fields().lastRun.size(),
                    fields().lastRunStopped ? ", stopped: the phases finished are kept" : "");
        panel.recordItem("last run");
        // Each finished phase by name, with its rate.
        if (ImGui::TreeNode("phases measured")) {
            for (const BenchmarkRun::MeasuredPhase& measured : fields().lastRun) {
                const size_t at = size_t(measured.phase);
                // The names come from the table kept with the run, which the measured numbers
                // refer to. The test on the seconds keeps the division below from meeting zero.
                if (at >= fields().lastRunTable.size() || measured.countedSeconds <= 0)
                    continue;
                const BenchmarkPhase& row = fields().lastRunTable[at];
                ImGui::TextWrapped("%d %s, %s, %d instances: %.1f frames a second", measured.phase, row.test.c_str(),
                                   row.variant.c_str(), row.instances(), measured.frames / measured.countedSeconds);
                panel.recordItem("measured phase " + std::to_string(measured.phase));
            }
            ImGui::TreePop();
        }
        panel.recordItem("phases measured");
        if (ImGui::BeginTable("ratios", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
            ImGui::TableSetupColumn("ratio");
            ImGui::TableSetupColumn("measured");
            ImGui::TableSetupColumn("goal");
            ImGui::TableSetupColumn("");
            ImGui::TableHeadersRow();
            for (const BenchmarkRatio& ratio : ratioTable(table)) {
                const double numerator = rates[size_t(ratio.numerator)];
                const double denominator = rates[size_t(ratio.denominator)];
                // A ratio needs both of its phases, so a chosen set or a stopped run shows just
                // the rows it can answer. For example 90 frames a second over 120 gives 0.750,
                // which meets a goal of 0.7.
                if (numerator <= 0 || denominator <= 0)
                    continue;
                const double value = numerator / denominator;
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(ratio.name.c_str());
                panel.recordItem("last run ratio " + ratio.name);
                ImGui::TableNextColumn();
                ImGui::Text("%.3f", value);
                ImGui::TableNextColumn();
                ImGui::Text("%.3f", ratio.goal);
                ImGui::TableNextColumn();
                // Compares the unrounded value: 0.7496 against a goal of 0.75 is printed as 0.750
                // and is still "missed".
                ImGui::TextUnformatted(value >= ratio.goal ? "met" : "missed");
            }
            ImGui::EndTable();
        }
        const std::string folder = std::filesystem::current_path().string();
        ImGui::TextWrapped("Results.csv, Frames.csv and Application.log (a chosen set also phase_table.csv, "
                           "ratio_table.csv and chosen_phases.csv) in %s",
                           folder.c_str());
        for (const std::string& failure : resultWriteFailures())
            ImGui::TextWrapped("Could not write %s", failure.c_str());
    }

    // Either goes to the panel and to stderr: the panel's answer is stderr's line, one line
    // whatever the messages it is made of hold.
    static std::string told(std::string line)
    {
        // The end is trimmed before line breaks are replaced, so a final break leaves no trailing
        // space: "a\nb\n" becomes "a b".
        while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
            line.pop_back();
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::cerr << line << std::endl;
        return line;
    }

    void openFile(const std::string& path)
    {
        // Read as --mesh and --rooms read them: a building in a child, each with its one
        // line on stderr, and the program goes on, whatever the path turns out to be.
        std::ostringstream said;
        // Stays empty for a room folder and for a building that could not be read, and that is how
        // the code below knows there is no mesh to add.
        std::vector<ImportedBuilding> read;
        try {
            // The error_code form of is_directory answers false for a path it cannot examine and
            // does not throw, so such a path goes on to the building importer, which reports it.
            std::error_code error;
            if (std::filesystem::is_directory(path, error))
                useRoomFolder(path, said);
            else
                read = importUserBuildings({path}, said);
        } catch (const std::exception& error) {
            // Whatever was collected before the exception is dropped, so the answer is the one
            // line written next.
            said.str("");
            said << "VantorelDemo: '" << oneLineText(path) << "' left out: " << oneLineText(error.what());
        }
        // The panel shows the file's first line: read or left out; a line on its normals
        // may follow on stderr.
        const std::string all = said.str();
        const size_t firstEnd = all.find('\n');
        // When there is no line break, firstEnd is npos and substr returns the whole text.
        // Otherwise the first line goes to the panel and stderr, and the rest to stderr alone.
        fields().openAnswer = told(all.substr(0, firstEnd));
        if (firstEnd != std::string::npos)
            std::cerr << all.substr(firstEnd + 1);
        if (read.empty())
            return;
        ImportedBuilding& building = read.front();
        // Buildings are numbered from one in the order they are added. exportShown gets back from
        // the number to the entry by subtracting one, so entries must not be removed from or moved
        // within userBuildings.
        MeshEntry row = userBuildingRow(building, demo.userBuildings.size() + 1);
        row.orbitRadius = std::max(row.orbitRadius, framingDistance(building.boundsMin, building.boundsMax));
        // The order counts here: the mesh is made from the geometry first, then the geometry is
        // emptied so that the stored copy stays small, and only then is the row added and
        // selected, when its mesh already exists.
        createBuildingMesh(row.meshFile, building);
        building.geometry = BuildingGeometry();
        demo.userBuildings.push_back(building);
        demo.grid.meshCatalogue.push_back(row);
        demo.grid.selectMesh(int(demo.grid.meshCatalogue.size()) - 1);
        followFacade();
    }

    // How far the orbit stands for the camera to see the whole of these bounds.
    float framingDistance(const Ogre::Vector3& low, const Ogre::Vector3& high) const
    {
        // Treats the box as the sphere around it. That sphere just fits a cone of half angle a at
        // a distance of radius / sin(a), and a tenth is added as a border. A box of 20 by 20 by 10
        // has a diagonal of 30 and a radius of 15; with a narrower half angle of 30 degrees the
        // distance is 1.1 * 15 / 0.5 = 33.
        const float radius = 0.5f * (high - low).length();
        const float halfHeight = 0.5f * demo.camera->getFOVy().valueRadians();
        // The half angle across follows from the vertical one and the aspect ratio. In a window
        // taller than it is wide it is the smaller of the two and decides the distance.
        const float halfWidth = std::atan(std::tan(halfHeight) * demo.camera->getAspectRatio());
        return 1.1f * radius / std::sin(std::min(halfHeight, halfWidth));
    }

    // A building of the user's own is shown in the form of the material shown that follows its
    // facades, or the fully textured one that does: an object-space form slants a round tower's rooms.
    void followFacade()
    {
        GridSelection& grid = demo.grid;
        if (grid.meshCatalogue[size_t(grid.currentMesh)].benchmarkRole != BenchmarkMeshRole::userBuilding ||
            !grid.meshUsesMaterials(grid.currentMesh))
            return;
        // The rows join the catalogue when first needed, and the test by name keeps a second
        // building from adding them twice. They are appended, so the index of the current material
        // stays valid.
        for (const MaterialEntry& row : followingFacadeMaterialRows()) {
            if (grid.materialRowNamed(row.materialName) < 0)
                grid.materialCatalogue.push_back(row);
        }
        const std::string shown = grid.currentMaterialEntry().materialName;
        const std::string suffix = "_FollowingFacade";
        // The length is tested first, because the subtraction would wrap around for a name shorter
        // than the suffix. A material that already follows the facade is kept.
        if (shown.size() > suffix.size() && shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0)
            return;
        // A shown material "Stone" looks for "Stone_FollowingFacade". Where there is no such form
        // the first of the following rows is taken, which the loop above has made sure is in the
        // catalogue.
        int row = grid.materialRowNamed(shown + suffix);
        if (row < 0)
            row = grid.materialRowNamed(followingFacadeMaterialRows().front().materialName);
        demo.selectMaterial(row);
    }

    void useRoomFolder(const std::string& folder, std::ostream& said)
    {
        // If useUserRooms throws, neither field changes and openFile's handler reports it.
        // exportShown later takes a set folder as the sign that the user's rooms are in use.
        demo.roomSetText = useUserRooms(folder, said);
        demo.roomSetFolder = folder;
        // With the extended forms, their copies that keep the program's rooms join the catalogue.
        const bool extended = demo.grid.materialRowNamed(extendedMaterialCatalogueRows().front().materialName) >= 0;
        if (!extended)
            return;
        // A second room folder finds these rows already there and adds none.
        for (const MaterialEntry& row : generatedRoomsMaterialRows()) {
            if (demo.grid.materialRowNamed(row.materialName) < 0)
                demo.grid.materialCatalogue.push_back(row);
        }
    }

    void exportShown(const std::string& folder, const std::string& form)
    {
        const MeshEntry& mesh = demo.grid.currentMeshEntry();
        const auto start = std::chrono::steady_clock::now();
        try {
            BuildingToExport source;
            if (mesh.benchmarkRole == BenchmarkMeshRole::userBuilding) {
                // The engine holds only its mesh: the file is read again, as it was first.
                const size_t number = size_t(std::stoul(mesh.meshFile.substr(std::string("UserBuilding").size())));
                // "UserBuilding3" gives number 3 and so entry 2. Both stoul and at throw on a name
                // or number that does not fit, and the handler below turns that into the panel's
                // answer.
                source = importedBuilding(importBuildingInChild(demo.userBuildings.at(number - 1).path,
                                                                importLimitsFromEnvironment(std::cerr)));
            } else {
                source = builtInBuilding(mesh.meshFile);
            }
            const ExportSummary written =
                exportBuilding(source, form, folder, demo.roomSetFolder ? demo.roomSetText : generatedRoomSet);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::ostringstream line;
            line << "Exported " << written.files << " files, " << written.bytes << " bytes, to " << oneLineText(folder) << " in "
                 << seconds << " s";
            fields().exportAnswer = told(line.str());
        } catch (const std::exception& error) {
            fields().exportAnswer =
                told("VantorelDemo: export to " + oneLineText(folder) + " failed: " + oneLineText(error.what()));
        }
    }

    void bake(const std::string& model, const std::string& folder)
    {
        RoomBakeRequest request;
        request.modelFile = model;
        request.outputFolder = folder;
        try {
            std::ostringstream warnings;
            RoomModel room = importRoomModel(model, request.box, warnings);
            std::cerr << warnings.str();
            // As the export: into a new or empty folder only, nothing mixed with what was there.
            std::error_code error;
            // A folder that does not exist yet passes, since is_directory is false for it. A
            // folder that exists but cannot be listed is refused, because is_empty then answers
            // false. The exception is caught below and shown like any other failure.
            if (std::filesystem::is_directory(folder, error) && !std::filesystem::is_empty(folder, error))
                throw std::runtime_error("'" + folder + "' already holds files; bake into a new or empty folder");
            // Comes before bakeRoom, so the folder is checked before the long work starts.
            checkWritableFolder(folder);
            const BakedRoom baked = bakeRoom(std::move(room), request);
            fields().bakeAnswer = told("Baked " + oneLineText(baked.name) + " into " + oneLineText(folder) + ": " +
                                       std::to_string(baked.files.size()) + " files");
        } catch (const std::exception& error) {
            fields().bakeAnswer = told("VantorelDemo: " + oneLineText(model) + " into " + oneLineText(folder) + ": " +
                                       oneLineText(error.what()) + "; nothing baked");
        }
    }

    // Work that holds the window: asked for, it is first said on the panel for a frame drawn
    // before it, with how long the last one took; true when it is to run now.
    bool longWork(int& pending, const char* what, double lastSeconds, const std::string& item)
    {
        // The buttons set pending to 2 just before this is called. In that same frame it drops to
        // 1 and the notice is drawn; in the next it drops to 0 and true is returned once. Starting
        // from 1 would run the work before the notice had been on screen. Zero means nothing was
        // asked for. The count moves only while the section is drawn, so folding it away in
        // between postpones the work.
        if (pending <= 0)
            return false;
        if (--pending == 0)
            return true;
        char line[160];
        // Zero means the work has not been done yet in this session, so there is no time to quote.
        // A last time of 0.3 seconds is given as "about 1 s".
        if (lastSeconds > 0)
            std::snprintf(line, sizeof line, "%s runs now: the window pauses until it is done, about %.0f s "
                          "as the last one took.", what, std::max(1.0, lastSeconds));
        else
            std::snprintf(line, sizeof line, "%s runs now: the window pauses until it is done, a few seconds, "
                          "longer for a large building or room set.", what);
        ImGui::TextWrapped("%s", line);
        panel.recordItem(item);
        return false;
    }

    void files()
    {
        if (!section("Your own files"))
            return;
        // The text fields write straight into buffers in the panel's fields, so what was typed
        // survives the frame. The sizeof gives the whole capacity only while these members are
        // arrays; with a pointer it would be the pointer's size.
        ImGui::InputText("##open path", fields().openPath, sizeof fields().openPath);
        panel.recordItem("open path");
        ImGui::SameLine();
        if (ImGui::Button("Open"))
            fields().openPending = 2;
        panel.recordItem("open");
        if (longWork(fields().openPending, "The reading", fields().openSeconds, "open pause")) {
            // The time is taken around the call whatever its outcome, so a failed reading also
            // sets the figure that the next notice quotes.
            const auto start = std::chrono::steady_clock::now();
            openFile(fields().openPath);
            fields().openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        ImGui::TextDisabled("a building (.mesh .gltf .glb .obj .fbx .dae) or a room folder");
        if (!fields().openAnswer.empty()) {
            ImGui::TextWrapped("%s", fields().openAnswer.c_str());
            panel.recordItem("open answer");
        }

        ImGui::Separator();
        const std::vector<std::string> forms = exportedForms();
        // Until one is chosen, the form on screen, or the one the command line's export leads with.
        size_t form = size_t(std::clamp(fields().exportForm, 0, int(forms.size()) - 1));
        // A negative exportForm means that none was chosen. The form then follows the material on
        // screen, falls back to the first of the facade-following ones, and last to the first form
        // of the list. Once the user picks a form, the material shown no longer matters.
        if (fields().exportForm < 0) {
            auto shown = std::find(forms.begin(), forms.end(), demo.grid.currentMaterialEntry().materialName);
            if (shown == forms.end())
                shown = std::find(forms.begin(), forms.end(), followingFacadeMaterialRows().front().materialName);
            form = shown == forms.end() ? 0 : size_t(shown - forms.begin());
        }
        ImGui::InputText("export folder", fields().exportFolder, sizeof fields().exportFolder);
        panel.recordItem("export folder");
        if (beginList("form", forms[form].c_str())) {
            for (size_t i = 0; i < forms.size(); ++i) {
                if (ImGui::Selectable(forms[i].c_str(), i == form))
                    fields().exportForm = int(i);
            }
            ImGui::EndCombo();
        }
        panel.recordItem("export form " + forms[form]);
        if (ImGui::Button("Export the building shown"))
            fields().exportPending = 2;
        panel.recordItem("export");
        if (longWork(fields().exportPending, "The export", fields().exportSeconds, "export pause")) {
            const auto start = std::chrono::steady_clock::now();
            exportShown(fields().exportFolder, forms[form]);
            fields().exportSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (!fields().exportAnswer.empty())
            ImGui::TextWrapped("%s", fields().exportAnswer.c_str());

        ImGui::Separator();
        ImGui::InputText("room model", fields().bakeModel, sizeof fields().bakeModel);
        panel.recordItem("bake model");
        ImGui::InputText("into folder", fields().bakeFolder, sizeof fields().bakeFolder);
        panel.recordItem("bake folder");
        // The bake goes through the same countdown as opening and exporting; each of the three has
        // its own counter, last duration and answer.
        if (ImGui::Button("Bake the room"))
            fields().bakePending = 2;
        panel.recordItem("bake");
        if (longWork(fields().bakePending, "The bake", fields().bakeSeconds, "bake pause")) {
            const auto start = std::chrono::steady_clock::now();
            bake(fields().bakeModel, fields().bakeFolder);
            fields().bakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (!fields().bakeAnswer.empty())
            ImGui::TextWrapped("%s", fields().bakeAnswer.c_str());
    }

    // State that must survive the frame belongs here, since this struct is made anew for each
    // drawPanel.
    PanelFields& fields() { return panel.fields; }
};

void DemoApplication::drawPanel(float dt)
{
    // Recorded before the panel decides whether to draw, so the frame-time graph has no gap for
    // the frames in which it was not shown.
    panel.recordFrameTime(dt);
    const float width = float(window->getWidth());
    const float height = float(window->getHeight());
    // On false no ImGui frame is open, so nothing below, endFrame included, may run.
    if (!panel.beginFrame(int(width), int(height)))
        return;
    // At the window's right edge, below the start page's lines where they would meet, above
    // the frame-rate overlay; placed again whenever the window's size changes.
    const float panelLeft = width - panelMargin - std::min(panelWidth, width - 2 * panelMargin);
    float top = panelMargin;
    // The start page's edges are measured while that page is shown and remembered afterwards, so
    // the panel's place does not depend on which information page happens to be open when the
    // window is resized.
    if (infoPage == 0) {
        const Ogre::OverlayElement* startPage =
            Ogre::OverlayManager::getSingleton().getOverlayElement("HUD/MaterialsBacking");
        panel.fields.startPageRight = startPage->getLeft() + startPage->getWidth();
        panel.fields.startPageBottom = startPage->getTop() + startPage->getHeight();
    }
    // The two meet when the page reaches past the panel's left edge. In a window 1280 wide that
    // edge is at 1280 - 8 - 440 = 832; in one 400 wide the panel shrinks to 384 and starts at 8.
    // With a page ending at 300 the panel then starts at 308.
    if (panel.fields.startPageRight > panelLeft)
        top = panel.fields.startPageBottom + panelMargin;
    // In a window of unchanged size the position is only a first default, so the user can move and
    // resize the panel; a new size forces the placement once.
    const ImGuiCond placing = panel.fields.placedFor == std::make_pair(width, height) ? ImGuiCond_FirstUseEver
                                                                                   : ImGuiCond_Always;
    panel.fields.placedFor = {width, height};
    // The pivot of (1, 0) makes the given point the panel's top right corner.
    ImGui::SetNextWindowPos(ImVec2(width - panelMargin, top), placing, ImVec2(1, 0));
    // In a window 720 high with the panel's top at 8, the height is 720 - 8 - 8 - 130 = 574. It is
    // never set below 100, however small the window.
    ImGui::SetNextWindowSize(ImVec2(width - panelMargin - panelLeft,
                                    std::max(100.0f, height - top - panelMargin - frameStatsHeight)),
                             placing);
    PanelWindow built{*this, panel, {}, {}};
    if (ImGui::Begin("Vantorel Demo")) {
        // A running benchmark sets the scene itself; as its held keys do, the panel waits.
        const bool measuring = benchmark != nullptr;
        // The value is read once, so both disabled blocks of this frame agree even if the
        // benchmark section between them starts or stops a run. That section stays outside them,
        // or its stop button could not be clicked.
        ImGui::BeginDisabled(measuring);
        built.scene();
        built.liveParameters();
        built.keys();
        ImGui::EndDisabled();
        built.system();
        built.benchmark();
        ImGui::BeginDisabled(measuring);
        built.files();
        ImGui::EndDisabled();
    }
    // Stands before End, while the panel is still ImGui's current window. End itself is due
    // whether Begin returned true or false.
    panel.recordWindow();
    ImGui::End();
    InputDispatcher* input = InputDispatcher::getSingleton();
    // The flag is not cleared here, so once the user has agreed to quit Escape is held in each
    // frame that follows, until the program ends.
    if (panel.fields.quitting)
        built.heldKeys.insert(OIS::KC_ESCAPE);
    // Called even with an empty set, because that is how the end of a hold is passed on.
    input->holdKeysOnScreen(built.heldKeys);
    // Handed over after End, so the key commands are not mixed into the building of the window's
    // widgets.
    panel.pressKeys(built.keyEvents);
    panel.endFrame();
}
