#pragma once

#include <string>
#include <vector>

#include "export/BuildingExport.h"

class ExportFolder;
struct ExportedForm;

// Writes godot/: a Godot 3 project (GLES3) that opens the building with its rooms: the
// building (a copy of building.glb with the facade's scale also as COLOR_0, imported with
// mesh compression off), a ShaderMaterial and a .shader per form (GodotShaders.h), the
// pictures imported unfiltered with mipmaps as the program samples them, the cube maps
// built by rooms.gd, a camera where the program's own picture of a building is taken
// (render_building), a README; and godot4/, each form's Godot 4 .gdshader. The forms'
// shaders must be written. Throws ExportError.
// chosenForm is the one the scene shows first.
void exportGodotProject(const BuildingToExport& building, const std::string& chosenForm,
                        const std::vector<ExportedForm>& forms, const ExportFolder& folder);
