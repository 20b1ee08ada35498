# The Sandbox room: floor, four walls, a ledge, six steps, a pillar, a crate and a table (box colliders and meshes),
# a ceiling, table legs and a candle (meshes), three point lights and the torch's spot, a capsule player standing on
# the floor with its camera, a second capsule body, two audio players and two canvases of labels. It quits after
# PEER_FRAMES frames (600 when unset).
extends Spatial

var frames_left := 600
var player: KinematicBody
var velocity := Vector3.ZERO

func box(name: String, position: Vector3, size: Vector3, collides: bool) -> void:
	var mesh := MeshInstance.new()
	mesh.name = name
	var cube := CubeMesh.new()
	cube.size = size
	mesh.mesh = cube
	if collides:
		var body := StaticBody.new()
		var shape := CollisionShape.new()
		shape.shape = BoxShape.new()
		shape.shape.extents = size / 2
		body.add_child(shape)
		body.add_child(mesh)
		body.translation = position
		add_child(body)
	else:
		mesh.translation = position
		add_child(mesh)

func light(position: Vector3, energy: float, distance: float) -> void:
	var l := OmniLight.new()
	l.translation = position
	l.light_energy = energy
	l.omni_range = distance
	add_child(l)

func label(canvas: CanvasLayer, text: String, position: Vector2) -> void:
	var l := Label.new()
	l.text = text
	l.rect_position = position
	canvas.add_child(l)

func _ready() -> void:
	if OS.has_environment("PEER_FRAMES"):
		frames_left = int(OS.get_environment("PEER_FRAMES"))
	box("Floor", Vector3(0, -0.5, 0), Vector3(20, 1, 20), true)
	box("Ceiling", Vector3(0, 4.5, 0), Vector3(20, 1, 20), false)
	box("Wall North", Vector3(0, 2, -10), Vector3(20, 4, 0.5), true)
	box("Wall South", Vector3(0, 2, 10), Vector3(20, 4, 0.5), true)
	box("Wall East", Vector3(10, 2, 0), Vector3(0.5, 4, 20), true)
	box("Wall West", Vector3(-10, 2, 0), Vector3(0.5, 4, 20), true)
	box("Ledge", Vector3(6, 1, -6), Vector3(4, 0.2, 4), true)
	for i in range(6):
		box("Step %d" % (i + 1), Vector3(-6, 0.1 + 0.2 * i, -4 + 0.4 * i), Vector3(2, 0.2, 0.4), true)
	box("Pillar", Vector3(3, 2, 3), Vector3(0.6, 4, 0.6), true)
	box("Crate", Vector3(-3, 0.4, 4), Vector3(0.8, 0.8, 0.8), true)
	box("Table", Vector3(2, 0.8, -2), Vector3(1.6, 0.1, 0.9), true)
	for x in [-0.7, 0.7]:
		for z in [-0.4, 0.4]:
			box("Table Leg", Vector3(2 + x, 0.4, -2 + z), Vector3(0.08, 0.8, 0.08), false)
	box("Candle", Vector3(2, 0.95, -2), Vector3(0.05, 0.2, 0.05), false)
	light(Vector3(2, 1.2, -2), 2.2, 6)
	light(Vector3(-5, 3.5, 5), 2.5, 9)
	light(Vector3(5, 3.5, 5), 3.0, 9)

	player = KinematicBody.new()
	var capsule := CollisionShape.new()
	capsule.shape = CapsuleShape.new()
	capsule.shape.radius = 0.35
	capsule.shape.height = 1.1
	capsule.rotation_degrees = Vector3(90, 0, 0)
	player.add_child(capsule)
	player.translation = Vector3(0.35, 0.9, 0.7)
	var camera := Camera.new()
	camera.translation = Vector3(0, 0.7, 0)
	player.add_child(camera)
	var torch := SpotLight.new()
	torch.light_energy = 28
	torch.spot_range = 16
	torch.spot_angle = 20
	camera.add_child(torch)
	player.add_child(AudioStreamPlayer3D.new())
	add_child(player)

	var body := RigidBody.new()
	var body_shape := CollisionShape.new()
	body_shape.shape = CapsuleShape.new()
	body_shape.shape.radius = 0.35
	body_shape.shape.height = 1.1
	body_shape.rotation_degrees = Vector3(90, 0, 0)
	body.add_child(body_shape)
	body.translation = Vector3(-2, 0.9, -2)
	add_child(body)
	add_child(AudioStreamPlayer.new())

	var hud := CanvasLayer.new()
	add_child(hud)
	label(hud, "", Vector2(20, 20))
	label(hud, "Press E", Vector2(600, 400))
	var debug := CanvasLayer.new()
	add_child(debug)
	label(debug, "fps", Vector2(20, 680))

func _physics_process(delta: float) -> void:
	velocity.y -= 9.81 * delta
	velocity = player.move_and_slide(velocity, Vector3.UP)

func _process(_delta: float) -> void:
	frames_left -= 1
	if frames_left <= 0:
		get_tree().quit()
