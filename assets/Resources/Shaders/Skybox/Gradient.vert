// Sky: a full-screen triangle at the far plane, drawn after the opaque meshes
// where the depth test finds nothing nearer. The view direction is linear across
// the far plane (its points all have the same clip w), so it is found here for the
// corners and only normalised per pixel.
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
out vec3 v_Direction;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = u_InvViewProj * vec4(p, 1.0, 1.0);
    v_Direction = far.xyz / far.w - u_CameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
