// Runs the Khronos glTF Validator (npm package gltf-validator) on each file named and
// prints its report's counts and every message; exits 1 if any file has an error.
// Usage: node validate_gltf.js NODE_MODULES_DIR FILE...
const fs = require('fs');
const path = require('path');
const validator = require(path.join(path.resolve(process.argv[2]), 'gltf-validator'));

async function main() {
    let failed = false;
    for (const file of process.argv.slice(3)) {
        const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
            uri: path.basename(file),
            maxIssues: 0,
        });
        const issues = report.issues;
        console.log(`${file}: validator ${report.validatorVersion}: ${issues.numErrors} errors, ` +
                    `${issues.numWarnings} warnings, ${issues.numInfos} infos, ${issues.numHints} hints`);
        for (const message of issues.messages)
            console.log(`  ${['error', 'warning', 'info', 'hint'][message.severity]} ${message.code} ` +
                        `${message.pointer || ''}: ${message.message}`);
        failed = failed || issues.numErrors > 0;
    }
    process.exit(failed ? 1 : 0);
}

main().catch((error) => {
    console.error(String(error));
    process.exit(2);
});
