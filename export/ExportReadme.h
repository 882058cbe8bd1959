#pragma once

#include <string>
#include <vector>

struct BuildingToExport;
struct ExportedForm;

// The export's README.md: how to wire the chosen form's shaders into an engine that draws
// a glTF mesh, what the pictures and matrices must be, the HLSL constant buffer, and view.html.
std::string exportReadme(const BuildingToExport& building, const std::string& form,
                         const std::vector<ExportedForm>& forms);
