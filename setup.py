"""Builds the Python module gatekit for the interpreter that runs pip: CMake
configures the repository and builds the extension target only, which links
the same libraries as the Gatekit program; the package files come from
python/gatekit."""
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))


def project_version():
    with open(os.path.join(HERE, "CMakeLists.txt"), encoding="utf-8") as lists:
        return re.search(r"project\(\w+ VERSION ([0-9.]+)", lists.read()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.join(os.path.abspath(self.build_temp), "cmake")
        subprocess.check_call(
            ["cmake", "-S", HERE, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DGATE_TESTS=OFF",
             "-DPython_EXECUTABLE=" + sys.executable])
        subprocess.check_call(["cmake", "--build", build, "--target", "_gatekit", "-j", str(os.cpu_count() or 1)])
        built = os.path.join(build, "python", "gatekit", os.path.basename(self.get_ext_filename(ext.name)))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built, target)


# pip builds in the source tree: its files go into a folder of their own
# under build/, beside CMake's.
PIP_BUILD = os.path.join("build", "pip")
os.makedirs(PIP_BUILD, exist_ok=True)

setup(
    name="gatekit",
    version=project_version(),
    description="Boolean network models: steady states, counts and AND-NOT conversions",
    packages=["gatekit"],
    package_dir={"gatekit": "python/gatekit"},
    package_data={"gatekit": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("gatekit._gatekit", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    install_requires=["numpy"],
    extras_require={"dataframes": ["pandas"]},
    zip_safe=False,
    options={"build": {"build_base": PIP_BUILD}, "egg_info": {"egg_base": PIP_BUILD}},
)
