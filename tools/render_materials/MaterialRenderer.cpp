/*
 * Draws one mesh at a time in a chosen material to an off-screen texture whose pixels can be read
 * back. startMaterialRenderer comes first and builds the engine, scene, camera and target that the
 * other functions share through MaterialRenderer. Call showMesh before useMaterial, then lookAt,
 * then renderImage or an update of the target.
 */
#include "MaterialRenderer.h"

#include "common/ParameterPass.h"
#include "model/PictureCamera.h"

MaterialRenderer startMaterialRenderer(int width, int height, const std::string& logFile, Ogre::LogListener* listener)
{
    MaterialRenderer renderer;
    EngineStart start;
    start.logFile = logFile;
    start.listener = listener;
    start.windowTitle = "Vantorel materials";
    // The engine comes first: the scene manager and the texture manager used below exist only
    // while it runs.
    renderer.engine = std::make_unique<EngineWithoutDialog>(start);

    renderer.scene = renderer.engine->root().createSceneManager();
    renderer.camera = renderer.scene->createCamera("MaterialCamera");
    renderer.camera->setNearClipDistance(pictureNearClip);
    renderer.camera->setFarClipDistance(pictureFarClip);
    renderer.camera->setFOVy(Ogre::Degree(pictureFieldOfViewDegrees));
    renderer.cameraNode = renderer.scene->getRootSceneNode()->createChildSceneNode();
    renderer.cameraNode->attachObject(renderer.camera);

    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "MaterialTarget", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, width, height, 0,
        Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    renderer.target = texture->getBuffer()->getRenderTarget();
    // The engine's own frame loop skips this target; it is drawn only on an explicit update.
    renderer.target->setAutoUpdated(false);
    renderer.viewport = renderer.target->addViewport(renderer.camera);
    renderer.viewport->setBackgroundColour(Ogre::ColourValue(pictureBackground[0], pictureBackground[1], pictureBackground[2]));
    renderer.viewport->setOverlaysEnabled(false);
    // Converted before dividing, since 1280 / 720 in integers would give 1 instead of 1.78.
    renderer.camera->setAspectRatio(Ogre::Real(width) / Ogre::Real(height));
    renderer.node = renderer.scene->getRootSceneNode()->createChildSceneNode();
    return renderer;
}

void stopMaterialRenderer(MaterialRenderer& renderer)
{
    // Replacing the whole struct lets go of the engine and resets the pointers to objects it
    // owned; copies of them kept elsewhere must not be used afterwards.
    renderer = MaterialRenderer();
}

void showMesh(MaterialRenderer& renderer, const std::string& meshName)
{
    // Nothing to remove on the first call. Later the old entity leaves the node before it is
    // destroyed. The new one starts with the mesh's own materials, so useMaterial is needed again
    // after each call.
    if (renderer.entity) {
        renderer.node->detachAllObjects();
        renderer.scene->destroyEntity(renderer.entity);
    }
    renderer.entity = renderer.scene->createEntity(meshName);
    renderer.node->attachObject(renderer.entity);
}

// Sets the material on every submesh; an entity must already be shown.
void useMaterial(MaterialRenderer& renderer, const std::string& materialName)
{
    renderer.entity->setMaterialName(materialName);
}

void lookAt(MaterialRenderer& renderer, const Ogre::Vector3& eye, const Ogre::Vector3& target)
{
    // Position first, because the node's lookAt takes its direction from where the node stands.
    renderer.cameraNode->setPosition(eye);
    renderer.cameraNode->lookAt(target, Ogre::Node::TS_WORLD);
}

Ogre::Image renderImage(MaterialRenderer& renderer)
{
    renderer.target->update();
    // Sized from the target so the copy is one to one; the RGB format leaves out the target's
    // alpha.
    Ogre::Image image(Ogre::PF_BYTE_RGB, renderer.target->getWidth(), renderer.target->getHeight());
    renderer.target->copyContentsToMemory(Ogre::Box(0, 0, image.getWidth(), image.getHeight()), image.getPixelBox());
    return image;
}

// Returns null for an unknown material name. Loading compiles the material, which settles its
// supported techniques before the pass is looked up.
Ogre::Pass* parameterPass(const std::string& materialName)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(materialName);
    if (!material)
        return nullptr;
    material->load();
    return findParameterPass(materialName);
}
