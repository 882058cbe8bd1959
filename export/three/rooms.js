// The rooms for three.js: a RawShaderMaterial per room form, written by VantorelDemo --export
// beside building.glb. It imports three.js as npm installs it ('three'):
//
//   import * as THREE from 'three';
//   import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
//   import { makeRoomMaterial, programCamera } from './three/rooms.js';
//
//   const building = await new GLTFLoader().loadAsync('building.glb');
//   const rooms = await makeRoomMaterial('VT_DiffuseCube_CubeMapRooms_FollowingFacade');
//   building.scene.traverse((object) => { if (object.isMesh) object.material = rooms; });
//   renderer.outputColorSpace = THREE.LinearSRGBColorSpace;
//
// The shaders are the export's GLSL ES pair of each form, given to three.js without their
// #version line (three.js writes it, glslVersion GLSL3), reading GLTFLoader's attributes
// (position, normal, tangent, uv1 the facade coordinates, uv2 the facade's scale) and
// three.js's own matrices and camera position, so any object's transform and any camera work.
// The pictures load as the program samples them: rows unflipped, values as plain numbers
// (NoColorSpace), and the mip levels the program keeps, from three/mips/, no more.
import * as THREE from 'three';

const exported = /* the forms, written by the export */ null;

// The forms, in the export's order, and the one the export leads with.
export const formNames = exported.formNames;
export const defaultForm = exported.defaultForm;

// The export's folder, where building.glb, textures/ and three/mips/ are.
const exportFolder = new URL('../', import.meta.url);

const images = new Map();
function loadImage(file, folder) {
  const url = new URL(file, folder).href;
  if (!images.has(url))
    images.set(url, new THREE.ImageLoader().loadAsync(url));
  return images.get(url);
}

const textures = new Map();
async function makeTexture(sampler, folder) {
  // Each level's images, a cube map's six faces (+x -x +y -y +z -z) on each.
  const levels = await Promise.all([sampler.files, ...sampler.levelsBelow].map(
    (files) => Promise.all(files.map((file) => loadImage(file, folder)))));
  let texture;
  if (sampler.cube) {
    texture = new THREE.CubeTexture(levels[0]);
    // A cube map's mipmaps are the levels below the faces, each six images.
    texture.mipmaps = levels.slice(1).map((faces) => ({image: faces}));
  } else {
    texture = new THREE.Texture(levels[0][0]);
    // A plain texture's mipmaps start with the picture itself.
    texture.mipmaps = levels.length > 1 ? levels.map((faces) => faces[0]) : [];
  }
  // three.js would make the full chain; the program keeps these levels only.
  texture.generateMipmaps = false;
  texture.flipY = false;
  texture.colorSpace = THREE.NoColorSpace;
  texture.premultiplyAlpha = false;
  texture.minFilter = THREE[sampler.minFilter];
  texture.magFilter = THREE[sampler.magFilter];
  texture.wrapS = texture.wrapT = THREE[sampler.wrap];
  texture.needsUpdate = true;
  return texture;
}

// The forms share pictures: one texture for each picture sampled one way.
function textureFor(sampler, folder) {
  const key = JSON.stringify([new URL(sampler.files[0], folder).href, sampler.minFilter, sampler.magFilter, sampler.wrap]);
  if (!textures.has(key))
    textures.set(key, makeTexture(sampler, folder));
  return textures.get(key);
}

// A parameter's values as three.js uploads them: a number, or a vector of two to four.
const vectors = {2: THREE.Vector2, 3: THREE.Vector3, 4: THREE.Vector4};
function uniformValue(values) {
  if (values.length === 1)
    return values[0];
  return vectors[values.length] ? new vectors[values.length](...values) : values;
}

// A RawShaderMaterial drawing the form's rooms, once its pictures are loaded. options.folder:
// where the export is, if not beside this module's folder; options.parameters: values of
// the form's parameters (wallFrequencies, lightThreshold, ...) in place of the export's.
export async function makeRoomMaterial(name, options = {}) {
  const form = exported.forms[name];
  if (!form)
    throw new Error(`no form ${name}; the forms are ${formNames.join(', ')}`);
  const folder = options.folder ? new URL(options.folder, location.href) : exportFolder;
  const uniforms = {};
  for (const [parameter, values] of Object.entries({...form.parameters, ...(options.parameters || {})}))
    uniforms[parameter] = {value: Array.isArray(values) ? uniformValue(values) : values};
  const samplers = await Promise.all(form.samplers.map((sampler) => textureFor(sampler, folder)));
  form.samplers.forEach((sampler, i) => { uniforms[sampler.name] = {value: samplers[i]}; });
  return new THREE.RawShaderMaterial({
    name,
    glslVersion: THREE.GLSL3,
    vertexShader: form.vertexShader,
    fragmentShader: form.fragmentShader,
    uniforms,
    side: THREE.FrontSide,
  });
}

// The camera the program's own picture of this building is taken from: turned by the
// shortest arc from -z to the target, as the program turns it (rolled, not upright).
export function programCamera(aspect) {
  const c = exported.camera;
  const camera = new THREE.PerspectiveCamera(c.fieldOfViewYDegrees, aspect, c.near, c.far);
  camera.position.fromArray(c.eye);
  const direction = new THREE.Vector3().fromArray(c.target).sub(camera.position).normalize();
  camera.quaternion.setFromUnitVectors(new THREE.Vector3(0, 0, -1), direction);
  camera.updateMatrixWorld();
  return camera;
}

// The program's background, as plain numbers (with renderer.outputColorSpace LinearSRGBColorSpace).
export const programBackground = new THREE.Color().setRGB(...exported.camera.background, THREE.LinearSRGBColorSpace);
