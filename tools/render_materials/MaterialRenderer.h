#pragma once

#include <Ogre.h>
#include <memory>
#include <string>

#include "app/EngineWithoutDialog.h"

// The engine started from the run directory (plugins.cfg, resources.cfg) with one mesh in
// front of a fixed camera, drawn into an off-screen target: what the material tests, the
// contact sheet and the bench all need. A small window only provides the GL context.
struct MaterialRenderer {
    std::unique_ptr<EngineWithoutDialog> engine;
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::RenderTexture* target = nullptr;
    Ogre::Viewport* viewport = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* entity = nullptr;
};

// logFile receives the engine log; listener, when given, hears every message from before
// the scripts are parsed (programs compile then).
MaterialRenderer startMaterialRenderer(int width, int height, const std::string& logFile,
                                       Ogre::LogListener* listener = nullptr);
void stopMaterialRenderer(MaterialRenderer& renderer);

void showMesh(MaterialRenderer& renderer, const std::string& meshName);
void useMaterial(MaterialRenderer& renderer, const std::string& materialName);
void lookAt(MaterialRenderer& renderer, const Ogre::Vector3& eye, const Ogre::Vector3& target);

// Renders one frame into the off-screen target and reads it back.
Ogre::Image renderImage(MaterialRenderer& renderer);

// The pass whose fragment program takes the live parameters, with the material loaded first
// so its programs' named constants are known.
Ogre::Pass* parameterPass(const std::string& materialName);
